#include "shell/frmOptions.h"

#include "platform/PlainText.h"
#include "records/modAdoDB.h"
#include "records/modConvert.h"
#include "records/modOption.h"
#include "records/modRecordIO.h"
#include "records/modString.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modFloatMsg.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modPostSearch.h"
#include "screenkit/modOptionBtn.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "shell/frmAuthority.h"
#include "shell/modAuthority.h"
#include "shell/modOptions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kFailed = u"프로그램 수행도중 오류가 발생했습니다."_s;
const QString kCodingMissing = u"코딩누락"_s;

// Each shop box's limit in CP949 bytes, in the order of the boxes
// txtInput(0) to (9) (the order of ShopInfoColumns).
const int kShopLimits[10] = {30, 20, 12, 7, 50, 20, 13, 13, 40, 40};

// The grid defaults are accepted in this range.
constexpr double kGridMin = 8;
constexpr double kGridMax = 20;

// Numbers are stored as plain decimal text: no separators, no trailing zeros.
QString plainNumber(double value)
{
    return DecimalText(value, 10);
}

QLabel *panel(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(u"SSPanel1"_s);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

QLabel *note(const QString &caption, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(geometry);
    return label;
}

QRadioButton *option(const QString &name, int index, const QString &caption, QWidget *parent,
                     const QRect &geometry)
{
    return PlaceControl(new QRadioButton(caption, parent), name + QString::number(index), geometry);
}

QFont gulim(double points)
{
    QFont font(u"굴림"_s);
    font.setPointSizeF(points);
    return font;
}

template<size_t N>
QList<QAbstractButton *> buttonList(const std::array<QRadioButton *, N> &buttons)
{
    QList<QAbstractButton *> list;
    for (QRadioButton *button : buttons)
        list.append(button);
    return list;
}

// Makes the buttons one choice of their own, apart from other option
// buttons that share their parent.
template<size_t N>
void groupChoice(QObject *owner, const std::array<QRadioButton *, N> &buttons)
{
    auto *group = new QButtonGroup(owner);
    for (QRadioButton *button : buttons)
        group->addButton(button);
}

// Chooses the button of a stored value; a value outside the array is told
// and leaves the first button chosen.
template<size_t N>
void chooseStored(const std::array<QRadioButton *, N> &buttons, long long value)
{
    if (value >= 0 && value < static_cast<long long>(N)) {
        buttons[size_t(value)]->setChecked(true);
        return;
    }
    MsgInfo(kCodingMissing);
    buttons[0]->setChecked(true);
}

}

frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"frmOptions"_s);
    setWindowTitle(u"옵션"_s);
    setFixedSize(410, 328);

    m_tbsOptions = PlaceControl(new QTabWidget(this), u"tbsOptions"_s, QRect(4, 4, 402, 284));
    // Every page change goes through changePage (input check, password).
    m_tbsOptions->tabBar()->setFocusPolicy(Qt::NoFocus);
    const QString captions[5] = {u"  사용자 등록  "_s, u"  포인트  "_s, u"  암호설정  "_s, u"  전표관련  "_s,
                                 u"  기타  "_s};
    for (int i = 0; i < 5; ++i) {
        auto *page = new QWidget;
        m_fraTabRound[i] = PlaceControl(new QFrame(page), u"fraTabRound"_s + QString::number(i),
                                        QRect(0, 0, 396, 256));
        m_tbsOptions->addTab(page, captions[i]);
    }
    buildShopPage(m_fraTabRound[pageShop]);
    buildPointsPage(m_fraTabRound[pagePoints]);
    buildPasswordPage(m_fraTabRound[pagePasswords]);
    buildSaleEntryPage(m_fraTabRound[pageSaleEntry]);
    buildOtherPage(m_fraTabRound[pageOther]);

    m_cmdOK = PlaceControl(new QPushButton(u"확인(&O)"_s, this), u"cmdOK"_s, QRect(164, 294, 76, 28));
    m_cmdCancel = PlaceControl(new QPushButton(u"취소(&C)"_s, this), u"cmdCancel"_s, QRect(246, 294, 76, 28));
    m_cmdApply = PlaceControl(new QPushButton(u"적용(&A)"_s, this), u"cmdApply"_s, QRect(328, 294, 76, 28));
    // Enter belongs to the inputs (a move to the next one), never to a button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmOptions::onOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmOptions::reject);
    connect(m_cmdApply, &QPushButton::clicked, this, &frmOptions::onApply);
    connect(m_tbsOptions, &QTabWidget::currentChanged, this, &frmOptions::onTabChanged);
    connectMarks();

    // Keys are seen by the window before its controls.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Loading.
    CenterForm(this, true);
    m_confirmed = false;
    LoadUserInfo();
    loadOptions();
    for (int i = 0; i < 5; ++i)
        setPageEnabled(i, i == pageShop);
    m_tbsOptions->setCurrentIndex(pageShop);
    m_currentPage = pageShop;
    m_cmdApply->setEnabled(false);
    m_changed.fill(false);
    m_loading = false;
}

frmOptions::~frmOptions() = default;

// --- building -----------------------------------------------------------------

void frmOptions::buildShopPage(QFrame *frame)
{
    struct Row {
        QString caption;
        int y;
    };
    const Row rows[] = {{u"*상 호 명"_s, 8},  {u" 대 표 자"_s, 34}, {u"*사업자번호"_s, 60}, {u"우편번호"_s, 86},
                        {u"주    소"_s, 112},  {u"전화/팩스"_s, 164}, {u"업     태"_s, 190},  {u"종     목"_s, 216}};
    for (const Row &row : rows)
        panel(row.caption, frame, QRect(8, row.y, 84, 22));

    const QRect boxes[10] = {
        QRect(96, 8, 280, 22),   QRect(96, 34, 160, 22),  QRect(96, 60, 120, 22),  QRect(96, 86, 70, 22),
        QRect(96, 112, 290, 22), QRect(96, 138, 290, 22), QRect(96, 164, 140, 22), QRect(242, 164, 144, 22),
        QRect(96, 190, 290, 22), QRect(96, 216, 290, 22),
    };
    for (int i = 0; i < 10; ++i) {
        m_txtInput[i] = new QLineEdit(frame);
        m_txtInput[i]->setObjectName(u"txtInput"_s + QString::number(i));
        m_txtInput[i]->setFont(gulim(9.75));
        m_txtInput[i]->setGeometry(boxes[i]);
        m_txtInput[i]->setMaxLength(kShopLimits[i]);
        if (i == 3) {
            m_txtInput[i]->setAlignment(Qt::AlignCenter);
            // The button sits beside the postal-code box; Enter in the box
            // runs it, so it stays out of the Enter/Tab chain.
            m_btnPost = PlaceControl(new QPushButton(u"검색"_s, frame), u"btnPost"_s, QRect(170, 86, 60, 22));
            m_btnPost->setFocusPolicy(Qt::NoFocus);
        }
    }
    connect(m_btnPost, &QPushButton::clicked, this, &frmOptions::onPostSearch);
}

void frmOptions::buildPointsPage(QFrame *frame)
{
    auto *accrual = PlaceControl(new QGroupBox(frame), u"fraPoint0"_s, QRect(8, 8, 380, 96));
    panel(u"포인트 적립 방식"_s, accrual, QRect(8, 6, 150, 22));
    m_optPointType[0] = option(u"optPointType"_s, 0, u"상품별로 포인트 설정"_s, accrual, QRect(16, 34, 200, 22));
    m_optPointType[1] = option(u"optPointType"_s, 1, u"판매금액의 일정비율"_s, accrual, QRect(16, 62, 170, 22));
    m_HCTxtPointPercent = PlaceControl(new HCText(accrual), u"HCTxtPointPercent"_s, QRect(190, 62, 80, 22));
    HCTextProperties percent;
    percent.AcceptType = HCText::acceptNumbers;
    // Nine digits: the stored value must stay readable as a number at start.
    percent.MaxLength = 9;
    m_HCTxtPointPercent->LoadProperties(percent);
    note(u"%"_s, accrual, QRect(274, 62, 20, 22));

    auto *use = PlaceControl(new QGroupBox(frame), u"fraPoint1"_s, QRect(8, 112, 380, 96));
    panel(u"포인트 사용 방식"_s, use, QRect(8, 6, 150, 22));
    m_optPointCnvType[0] = option(u"optPointCnvType"_s, 0, u"금액 1원당 포인트"_s, use, QRect(16, 34, 170, 22));
    m_optPointCnvType[1] =
        option(u"optPointCnvType"_s, 1, u"포인트로 입금처리시 항상"_s, use, QRect(16, 62, 170, 22));
    for (int i = 0; i < 2; ++i) {
        m_HCTxtPoint[i] = PlaceControl(new HCText(use), u"HCTxtPoint"_s + QString::number(i),
                                       QRect(190, 34 + i * 28, 80, 22));
        HCTextProperties p;
        p.AcceptType = HCText::acceptNumbers;
        p.ShowSeparate = i == 1;
        // The value is a 32-bit whole number: nine digits (and their
        // separators) always fit.
        p.MaxLength = i == 1 ? 11 : 9;
        m_HCTxtPoint[i]->LoadProperties(p);
        note(u"점 사용"_s, use, QRect(274, 34 + i * 28, 60, 22));
    }
    groupChoice(accrual, m_optPointType);
    groupChoice(use, m_optPointCnvType);
}

void frmOptions::buildPasswordPage(QFrame *frame)
{
    const QString captions[4] = {u"로그인 암호변경"_s, u"재확인"_s, u"관리자암호변경"_s, u"재확인"_s};
    for (int i = 0; i < 4; ++i) {
        const int y = 12 + i * 30 + (i >= 2 ? 14 : 0);
        panel(captions[i], frame, QRect(40, y, 120, 22));
        m_txtPWD[i] = new QLineEdit(frame);
        m_txtPWD[i]->setObjectName(u"txtPWD"_s + QString::number(i));
        MaskAsPassword(m_txtPWD[i]);
        m_txtPWD[i]->setFont(gulim(9.75));
        m_txtPWD[i]->setGeometry(164, y, 180, 22);
    }
    m_cmdAuthority = PlaceControl(new QPushButton(u"사용 권한설정"_s, frame), u"cmdAuthority"_s,
                                  QRect(164, 160, 180, 28));
    connect(m_cmdAuthority, &QPushButton::clicked, this, &frmOptions::onAuthority);
}

void frmOptions::buildSaleEntryPage(QFrame *frame)
{
    panel(u"기본 판매구분"_s, frame, QRect(8, 6, 120, 22));
    m_cmbSaleType = new QComboBox(frame);
    m_cmbSaleType->setObjectName(u"cmbSaleType"_s);
    m_cmbSaleType->setFont(gulim(11.25));
    m_cmbSaleType->setGeometry(8, 32, 200, 26);
    m_cmdSTypeAdmin = PlaceControl(new QPushButton(u"관리..."_s, frame), u"cmdSTypeAdmin"_s,
                                   QRect(214, 32, 70, 26));
    note(u"판매/예약을 등록할때 기본으로 저장될 판매구분을 설정합니다."_s, frame, QRect(8, 60, 384, 18));

    panel(u"기본 커서위치"_s, frame, QRect(8, 86, 120, 22));
    m_cmbCursor = PlaceControl(new QComboBox(frame), u"cmbCursor"_s, QRect(8, 112, 200, 24));
    m_cmbCursor->addItems({u"다른 상품검색"_s, u"다른 고객검색"_s, u"판매 담당자"_s, u"판매 구분"_s, u"수량"_s});
    m_cmbCursor->setCurrentIndex(-1);
    note(u"판매를 등록할때 상품선택후 커서가 어디에 위치할지를 설정합니다."_s, frame, QRect(8, 138, 384, 18));
    m_chkAutoShowCharge = PlaceControl(new QCheckBox(u"담당자 검색창 자동으로 띄우기(위 설정이 담당자인 경우)"_s, frame), u"chkAutoShowCharge"_s,
                                       QRect(8, 158, 384, 22));

    panel(u"바코드"_s, frame, QRect(8, 192, 120, 22));
    m_optUseBarcode[0] = option(u"optUseBarcode"_s, 0, u"사용안함"_s, frame, QRect(140, 192, 100, 22));
    m_optUseBarcode[1] = option(u"optUseBarcode"_s, 1, u"사용함"_s, frame, QRect(244, 192, 100, 22));
    groupChoice(frame, m_optUseBarcode);

    connect(m_cmdSTypeAdmin, &QPushButton::clicked, this, &frmOptions::onSaleTypeAdmin);
    connect(m_cmbCursor, &QComboBox::currentIndexChanged, this, &frmOptions::onCursorChanged);
}

void frmOptions::buildOtherPage(QFrame *frame)
{
    auto *dc = PlaceControl(new QGroupBox(frame), u"fraDC"_s, QRect(8, 4, 380, 52));
    panel(u"D/C 입력 방식"_s, dc, QRect(8, 6, 110, 22));
    m_OptDC[0] = option(u"OptDC"_s, 0, u"금액으로 입력"_s, dc, QRect(124, 6, 110, 22));
    m_OptDC[1] = option(u"OptDC"_s, 1, u"퍼센트(%)로 입력"_s, dc, QRect(240, 6, 130, 22));
    groupChoice(dc, m_OptDC);

    auto *decimals = PlaceControl(new QGroupBox(frame), u"fraDecPlaces"_s, QRect(8, 60, 380, 100));
    panel(u"소수점"_s, decimals, QRect(8, 6, 110, 22));
    note(u"수량, 단가에 적용할 소수점 자리수를 설정합니다."_s, decimals, QRect(124, 6, 250, 22));
    const QString places[3] = {u"소수점 적용안함"_s, u"한자리"_s, u"두자리"_s};
    note(u"수량:"_s, decimals, QRect(8, 40, 40, 22));
    note(u"단가:"_s, decimals, QRect(8, 68, 40, 22));
    for (int i = 0; i < 3; ++i) {
        const int x = i == 0 ? 52 : 180 + (i - 1) * 90;
        m_OptDecPlacesQ[i] = option(u"OptDecPlacesQ"_s, i, places[i], decimals, QRect(x, 40, i == 0 ? 124 : 86, 22));
        m_OptDecPlacesP[i] = option(u"OptDecPlacesP"_s, i, places[i], decimals, QRect(x, 68, i == 0 ? 124 : 86, 22));
    }
    groupChoice(decimals, m_OptDecPlacesQ);
    groupChoice(decimals, m_OptDecPlacesP);

    auto *grid = PlaceControl(new QGroupBox(frame), u"fraGrid"_s, QRect(8, 164, 380, 88));
    panel(u"그리드 설정"_s, grid, QRect(8, 6, 110, 22));
    const QString labels[2] = {u"줄높이:"_s, u"글자크기:"_s};
    for (int i = 0; i < 2; ++i) {
        note(labels[i], grid, QRect(8, 34 + i * 26, 60, 22));
        m_HCTxtGrid[i] = PlaceControl(new HCText(grid), u"HCTxtGrid"_s + QString::number(i),
                                      QRect(70, 34 + i * 26, 40, 22));
        HCTextProperties p;
        p.AcceptType = HCText::acceptNumbers;
        p.MaxLength = 2;
        m_HCTxtGrid[i]->LoadProperties(p);
    }
    m_spPreview = PlaceControl(new SpreadGrid(grid), u"spPreview"_s, QRect(124, 30, 248, 54));
    m_spPreview->SetColHeadersShow(false);
    m_spPreview->SetRowHeadersShow(false);
    m_spPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_spPreview->SetMaxCols(2);
    m_spPreview->SetMaxRows(2);
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= 2; ++col)
            m_spPreview->SetText(col, row, u"미리보기"_s);
    }
    m_spPreview->Lock(-1, -1, true);
    m_spPreview->setFocusPolicy(Qt::NoFocus);
}

void frmOptions::connectMarks()
{
    for (int i = 0; i < 10; ++i) {
        connect(m_txtInput[i], &QLineEdit::textChanged, this, [this, i] {
            if (m_invalidBox == m_txtInput[i])
                m_invalidBox = nullptr;
            // A new postal code no longer belongs to the address shown.
            if (i == 3)
                m_txtInput[4]->clear();
            mark(grpShopInfo);
        });
    }
    for (int i = 0; i < 4; ++i) {
        connect(m_txtPWD[i], &QLineEdit::textChanged, this,
                [this, i] { mark(i < 2 ? grpLoginPassword : grpAdminPassword); });
    }

    // Option buttons mark on a change of choice, not on a click on the
    // button already chosen.
    auto onChoice = [this](QRadioButton *button, auto handler) {
        connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on && !m_loading)
                handler();
        });
    };
    for (int i = 0; i < 2; ++i) {
        onChoice(m_optPointType[i], [this, i] { onPointTypeClicked(i); });
        onChoice(m_optPointCnvType[i], [this, i] { onPointCnvTypeClicked(i); });
        onChoice(m_OptDC[i], [this] { mark(grpDiscountInput); });
        onChoice(m_optUseBarcode[i], [this] { mark(grpBarcodeInput); });
    }
    for (int i = 0; i < 3; ++i) {
        onChoice(m_OptDecPlacesQ[i], [this] { mark(grpDecimalPlaces); });
        onChoice(m_OptDecPlacesP[i], [this] { mark(grpDecimalPlaces); });
    }
    connect(m_HCTxtPointPercent, &HCText::Change, this, [this] { mark(grpPointAccrual); });
    for (HCText *box : m_HCTxtPoint)
        connect(box, &HCText::Change, this, [this] { mark(grpPointUse); });

    connect(m_cmbSaleType, &QComboBox::activated, this, [this] { mark(grpDefaultSaleType); });
    connect(m_cmbCursor, &QComboBox::activated, this, [this] { mark(grpCursorAfterProduct); });
    connect(m_chkAutoShowCharge, &QCheckBox::clicked, this, [this] { mark(grpAutoShowCharge); });

    for (int i = 0; i < 2; ++i) {
        connect(m_HCTxtGrid[i], &HCText::Change, this, [this, i] {
            if (m_invalidBox == m_HCTxtGrid[i])
                m_invalidBox = nullptr;
            updatePreview();
            mark(i == 0 ? grpGridRowHeight : grpGridFontSize);
        });
    }
}

// --- loading ------------------------------------------------------------------

void frmOptions::LoadUserInfo()
{
    QStringList values;
    if (!LoadShopInfo(values))
        return;
    for (int i = 0; i < 10 && i < values.size(); ++i) {
        if (!values[i].isEmpty())
            m_txtInput[i]->setText(values[i]);
    }
}

void frmOptions::loadOptions()
{
    // What the database holds now, changes of other workstations included.
    ReadOptions();

    chooseStored(m_optPointType, g_lPointMode);
    chooseStored(m_optPointCnvType, g_lPointUseMode);
    applyPointTypeState();
    applyPointCnvTypeState(true);
    m_HCTxtPointPercent->setText(plainNumber(g_dPointPercent));
    m_HCTxtPoint[m_optPointCnvType[1]->isChecked() ? 1 : 0]->setText(QString::number(g_lPointUseValue));

    // The password boxes stay empty: a stored password is never read back.

    chooseStored(m_OptDC, g_lDCInputMode);
    chooseStored(m_OptDecPlacesQ, g_iQtyDecPlaces);
    chooseStored(m_OptDecPlacesP, g_iPriceDecPlaces);

    FillSaleType(m_cmbSaleType, g_lDefaultSaleType);
    m_cmbCursor->setCurrentIndex(g_lDefaultCursor >= 0 && g_lDefaultCursor <= 4 ? g_lDefaultCursor : -1);
    onCursorChanged(m_cmbCursor->currentIndex());
    m_chkAutoShowCharge->setChecked(g_iAutoShowCharge == 1);

    m_HCTxtGrid[0]->setText(plainNumber(ValNumber(GetAppSetting(u"그리드줄높이"_s, u"14"_s))));
    m_HCTxtGrid[1]->setText(plainNumber(ValNumber(GetAppSetting(u"그리드글자크기"_s, u"10"_s))));
    updatePreview();

    const bool barcode = GetAppSetting(u"BarcodeUse"_s, u"0"_s, u"Registration"_s) == u"1"_s;
    m_optUseBarcode[barcode ? 1 : 0]->setChecked(true);
}

// --- marks --------------------------------------------------------------------

void frmOptions::mark(Group group)
{
    if (m_loading)
        return;
    m_changed[group] = true;
    m_cmdApply->setEnabled(true);
}

// --- pages --------------------------------------------------------------------

void frmOptions::changePage(int page)
{
    if (page == m_currentPage || page < 0 || page >= m_tbsOptions->count())
        return;
    // Leaving the page leaves its box: the box's check comes first.
    QWidget *focus = QApplication::focusWidget();
    if (isCheckedBox(focus) && !leaveCheck(focus))
        return;
    const bool askNow = page == pagePasswords && !m_confirmed;
    if (askNow) {
        if (!AdminPWDConfirm())
            return;
        m_confirmed = true;
    }
    showPage(page);
    if (askNow)
        m_txtPWD[0]->setFocus(Qt::OtherFocusReason);
}

void frmOptions::showPage(int page)
{
    if (page == m_currentPage)
        return;
    // Only the page in front takes input. The new page is enabled before it
    // comes to the front, so the focus can move into it.
    m_pageChanging = true;
    setPageEnabled(page, true);
    m_tbsOptions->setCurrentIndex(page);
    setPageEnabled(m_currentPage, false);
    m_currentPage = page;
    m_pageChanging = false;
}

void frmOptions::onTabChanged(int index)
{
    if (m_pageChanging || m_loading)
        return;
    // A change that did not come through changePage is taken back and made
    // again through it.
    m_pageChanging = true;
    m_tbsOptions->setCurrentIndex(m_currentPage);
    m_pageChanging = false;
    changePage(index);
}

void frmOptions::setPageEnabled(int page, bool enabled)
{
    if (page >= 0 && page < int(m_fraTabRound.size()))
        m_fraTabRound[size_t(page)]->setEnabled(enabled);
}

// --- input checks -------------------------------------------------------------

bool frmOptions::isCheckedBox(QObject *object) const
{
    if (!object)
        return false;
    for (QLineEdit *box : m_txtInput) {
        if (object == box)
            return true;
    }
    return object == m_HCTxtGrid[0] || object == m_HCTxtGrid[1];
}

bool frmOptions::leaveCheck(QWidget *box)
{
    for (int i = 0; i < 10; ++i) {
        if (box != m_txtInput[i])
            continue;
        const QString trimmed = TrimBlanks(m_txtInput[i]->text());
        if (trimmed != m_txtInput[i]->text())
            m_txtInput[i]->setText(trimmed);
        const int limit = kShopLimits[i];
        if (!trimmed.isEmpty() && LenByAnsi(trimmed) > limit) {
            MsgInfo(u"최대입력길이를 넘었습니다.\r\n최대입력길이는 "_s + QString::number(limit)
                        + u"입니다.\r\n한글은 한 글자당 길이가 2입니다."_s,
                    QString());
            m_invalidBox = box;
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
        m_invalidBox = nullptr;
        return true;
    }
    if (box == m_HCTxtGrid[0] || box == m_HCTxtGrid[1]) {
        const double value = ValNumber(static_cast<HCText *>(box)->Text());
        if (value < kGridMin || value > kGridMax) {
            MsgInfo(u"그리드의 줄높이및 글자크기의 입력범위는 8~20 입니다."_s);
            m_invalidBox = box;
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
        m_invalidBox = nullptr;
    }
    return true;
}

bool frmOptions::inputAccepted()
{
    QWidget *focus = QApplication::focusWidget();
    if (isCheckedBox(focus)) {
        // A box whose check has just failed (the click that left it) and
        // that has not changed since: it has been told already.
        if (focus == m_invalidBox)
            return false;
        return leaveCheck(focus);
    }
    return m_invalidBox == nullptr;
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (m_loading)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Tab (Ctrl alone) is the next page, after the last the first.
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier)
                changePage((m_currentPage + 1) % m_tbsOptions->count());
            return true;
        }
        const bool shopBox = std::find(m_txtInput.begin(), m_txtInput.end(), watched) != m_txtInput.end();
        const bool passwordBox = std::find(m_txtPWD.begin(), m_txtPWD.end(), watched) != m_txtPWD.end();
        if (!shopBox && !passwordBox)
            break;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched == m_txtInput[3])
                onPostKey();
            else
                MoveFocusByKey(key->key());
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            MoveFocusByKey(key->key());
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *box = qobject_cast<QLineEdit *>(watched);
        const bool plainBox = box && (std::find(m_txtInput.begin(), m_txtInput.end(), box) != m_txtInput.end()
                                      || std::find(m_txtPWD.begin(), m_txtPWD.end(), box) != m_txtPWD.end());
        // The box that has the cursor when the window opens counts as
        // entered; coming back from another window does not.
        const bool entered = reason == Qt::ActiveWindowFocusReason ? m_firstFocus : reason != Qt::PopupFocusReason;
        if (isAncestorOf(static_cast<QWidget *>(watched)))
            m_firstFocus = false;
        if (plainBox && entered) {
            // After the box's own handling of the click or key that brought it.
            QMetaObject::invokeMethod(
                box,
                [box] {
                    if (box->hasFocus())
                        box->selectAll();
                },
                Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::FocusOut: {
        if (!isCheckedBox(watched) || m_closing || m_pageChanging || !isVisible())
            break;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        auto *box = static_cast<QWidget *>(watched);
        if (!box->isVisible() || !box->isEnabled())
            break;
        // Cancel does not check the box being left.
        if (QApplication::focusWidget() == m_cmdCancel)
            break;
        if (!leaveCheck(box))
            return true; // the box has the focus again
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_tbsOptions->tabBar()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
                const int index = m_tbsOptions->tabBar()->tabAt(mouse->position().toPoint());
                if (index >= 0)
                    changePage(index);
            }
            return true;
        }
        break;
    case QEvent::Wheel:
        if (watched == m_tbsOptions->tabBar())
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// --- shop page ----------------------------------------------------------------

void frmOptions::onPostKey()
{
    if (m_txtInput[4]->text().isEmpty() && !m_txtInput[3]->text().isEmpty())
        onPostSearch();
    else
        m_txtInput[6]->setFocus(Qt::OtherFocusReason);
}

void frmOptions::onPostSearch()
{
    // After nothing found the postal-code box has the cursor already.
    if (RunPostSearch(this, m_txtInput[3], m_txtInput[4]) != PostSearchOutcome::NotFound)
        m_txtInput[5]->setFocus(Qt::OtherFocusReason);
}

// --- points page --------------------------------------------------------------

void frmOptions::onPointTypeClicked(int)
{
    applyPointTypeState();
    mark(grpPointAccrual);
}

void frmOptions::onPointCnvTypeClicked(int)
{
    applyPointCnvTypeState(true);
    mark(grpPointUse);
}

void frmOptions::applyPointTypeState()
{
    // The percentage keeps its number while it is switched off.
    m_HCTxtPointPercent->setEnabled(m_optPointType[1]->isChecked());
}

void frmOptions::applyPointCnvTypeState(bool resetOther)
{
    const int chosen = m_optPointCnvType[1]->isChecked() ? 1 : 0;
    const int other = 1 - chosen;
    m_HCTxtPoint[chosen]->setEnabled(true);
    m_HCTxtPoint[other]->setEnabled(false);
    if (resetOther)
        m_HCTxtPoint[other]->setText(u"0"_s);
}

// --- sale-entry and password pages ---------------------------------------------

void frmOptions::onCursorChanged(int index)
{
    // The staff picker opens by itself only when the cursor goes to the staff
    // column; the tick is kept either way.
    m_chkAutoShowCharge->setEnabled(index == 2);
}

void frmOptions::onSaleTypeAdmin()
{
    std::unique_ptr<QDialog> window(CreateSaleTypeAdmin(this));
    if (window)
        ShowFormChecked(window.get(), true, QString(), 1, -1);
    window.reset();

    // Shown or refused, the list is read again: another workstation may
    // have changed it too.
    m_cmbSaleType->clear();
    FillSaleType(m_cmbSaleType, g_lDefaultSaleType);
    if (g_lDefaultSaleType >= 0 && g_lDefaultSaleType < m_cmbSaleType->count())
        mark(grpDefaultSaleType);
    MsgInfo(u"판매구분을 수정한 경우 모든 컴퓨터를 다시 시작해 주세요."_s);
}

void frmOptions::onAuthority()
{
    // The page itself has asked for the administrator password.
    frmAuthority editor(this);
    editor.exec();
}

// --- other page ---------------------------------------------------------------

void frmOptions::updatePreview()
{
    const double height = ValNumber(m_HCTxtGrid[0]->Text());
    const double size = ValNumber(m_HCTxtGrid[1]->Text());
    if (height < kGridMin || height > kGridMax || size < kGridMin || size > kGridMax)
        return;
    m_spPreview->SetFontSize(-1, -1, size);
    m_spPreview->SetRowHeight(-1, height);
}

// --- saving -------------------------------------------------------------------

void frmOptions::reject()
{
    // Closing checks nothing and saves nothing.
    m_closing = true;
    QDialog::reject();
}

void frmOptions::onApply()
{
    if (!inputAccepted())
        return;
    Apply();
}

void frmOptions::onOK()
{
    if (!inputAccepted())
        return;
    Apply();
    if (!m_cmdApply->isEnabled()) {
        m_closing = true;
        accept();
    }
}

void frmOptions::Apply()
{
    if (!m_cmdApply->isEnabled())
        return;

    // Each group is saved only when marked; its mark is cleared only when
    // all of its writes landed, so a failed group is saved again next time.
    bool failed = false;
    auto save = [&](Group group, const std::function<bool()> &write) {
        if (!m_changed[group])
            return;
        if (write())
            m_changed[group] = false;
        else
            failed = true;
    };

    if (m_changed[grpShopInfo]) {
        if (!SaveUserInfo())
            return;
        m_changed[grpShopInfo] = false;
    }
    save(grpPointAccrual, [this] { return savePointAccrual(); });
    save(grpPointUse, [this] { return savePointUse(); });

    if (m_changed[grpLoginPassword] || m_changed[grpAdminPassword]) {
        if (!checkPasswordPairs())
            return;
        save(grpLoginPassword, [this] { return StorePassword(kLoginPasswordKey, m_txtPWD[0]->text()); });
        save(grpAdminPassword, [this] { return StorePassword(kAdminPasswordKey, m_txtPWD[2]->text()); });
    }

    // A whole-number option is taken into the running program only once it
    // is stored.
    auto saveNumber = [this](const QString &key, auto value, auto &current) {
        if (!saveOption(key, QString::number(value)))
            return false;
        current = value;
        return true;
    };
    save(grpDiscountInput, [&] {
        return saveNumber(u"DC입력방식"_s, m_OptDC[1]->isChecked() ? 1 : 0, g_lDCInputMode);
    });
    save(grpDecimalPlaces, [&] {
        return saveNumber(u"수량소수점적용"_s, short(GetSelOptionIdx(buttonList(m_OptDecPlacesQ))), g_iQtyDecPlaces)
               && saveNumber(u"단가소수점적용"_s, short(GetSelOptionIdx(buttonList(m_OptDecPlacesP))),
                             g_iPriceDecPlaces);
    });
    save(grpDefaultSaleType, [&] {
        return saveNumber(u"기본판매구분"_s, m_cmbSaleType->currentIndex(), g_lDefaultSaleType);
    });
    save(grpCursorAfterProduct, [&] {
        return saveNumber(u"기본커서위치"_s, m_cmbCursor->currentIndex(), g_lDefaultCursor);
    });
    save(grpAutoShowCharge, [&] {
        return saveNumber(u"담당자자동팝업"_s, short(m_chkAutoShowCharge->isChecked() ? 1 : 0), g_iAutoShowCharge);
    });
    save(grpGridRowHeight, [this] { return saveGridRowHeight(); });
    save(grpGridFontSize, [this] { return saveGridFontSize(); });
    save(grpBarcodeInput, [this] {
        return saveSetting(u"BarcodeUse"_s, QString::number(GetSelOptionIdx(buttonList(m_optUseBarcode))),
                           u"Registration"_s);
    });

    if (failed)
        return; // the user has been told; what failed stays marked
    ShowFloatMsg(u"자료가 저장되었습니다."_s, 500, 1, 0x00FFFF00);
    m_cmdApply->setEnabled(false);
}

bool frmOptions::SaveUserInfo()
{
    const std::pair<int, QString> required[] = {{0, u"상호명"_s}, {2, u"사업자번호"_s}};
    for (const auto &[index, caption] : required) {
        if (!ControlText(m_txtInput[index]).isEmpty())
            continue;
        showPage(pageShop);
        CheckRequired(m_txtInput[index], caption, false);
        return false;
    }

    QStringList values;
    for (int i = 0; i < 10; ++i)
        values << m_txtInput[i]->text();
    // The shop row is one write unit; nothing is told while it holds the
    // write lock.
    return SaveShopInfo(values, kFailed);
}

bool frmOptions::savePointAccrual()
{
    const int mode = m_optPointType[1]->isChecked() ? 1 : 0;
    if (mode == 1) {
        const double percent = ValNumber(m_HCTxtPointPercent->Text());
        if (!saveOption(u"포인트누적퍼센트"_s, plainNumber(percent)))
            return false;
        g_dPointPercent = percent;
    }
    if (!saveOption(u"포인트관리방식"_s, QString::number(mode)))
        return false;
    g_lPointMode = mode;
    return true;
}

bool frmOptions::savePointUse()
{
    const int mode = m_optPointCnvType[1]->isChecked() ? 1 : 0;
    const double value = ValNumber(m_HCTxtPoint[size_t(mode)]->Text());
    if (!saveOption(u"포인트사용방식"_s, QString::number(mode)))
        return false;
    g_lPointUseMode = mode;
    if (!saveOption(u"포인트사용값"_s, plainNumber(value)))
        return false;
    g_lPointUseValue = ToWholeNumber<int>(value).value_or(g_lPointUseValue);
    return true;
}

bool frmOptions::checkPasswordPairs()
{
    const struct {
        int first;
        QString text;
    } pairs[] = {{0, u"로그인 암호와 재확인이 일치 하지 않습니다."_s}, {2, u"관리자 암호와 재확인이 일치 하지 않습니다."_s}};
    for (const auto &pair : pairs) {
        if (m_txtPWD[size_t(pair.first)]->text() == m_txtPWD[size_t(pair.first + 1)]->text())
            continue;
        MsgInfo(pair.text + u"\r\n다시 입력하여 주십시요."_s);
        showPage(pagePasswords);
        m_txtPWD[size_t(pair.first)]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool frmOptions::saveOption(const QString &key, const QString &value)
{
    return SetOption(key, value);
}

bool frmOptions::saveSetting(const QString &key, const QString &value, const QString &section)
{
    if (SaveAppSetting(key, value, section))
        return true;
    MsgError(kFailed, kErrFileAccess);
    return false;
}

bool frmOptions::saveGridRowHeight()
{
    const QString text = m_HCTxtGrid[0]->Text();
    if (!saveSetting(u"그리드줄높이"_s, text, u"환경설정"_s))
        return false;
    const double height = ValNumber(text);
    SetGridRowHeight(height);
    emit gridRowHeightChanged(height);
    return true;
}

bool frmOptions::saveGridFontSize()
{
    const QString text = m_HCTxtGrid[1]->Text();
    if (!saveSetting(u"그리드글자크기"_s, text, u"환경설정"_s))
        return false;
    const short size = ToWholeNumber<short>(ValNumber(text)).value_or(g_iGridFontSize);
    SetGridFontSize(size);
    emit gridFontSizeChanged(size);
    return true;
}

void ShowOptionsFirstRun()
{
    frmOptions dialog;
    dialog.exec();
}
