#include "shell/FrmVerify.h"

#include "platform/Clock.h"
#include "records/modOption.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "shell/FrmVerifyReport.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

FrmVerify::FrmVerify(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"FrmVerify"_s);
    setWindowTitle(u"자료검증"_s);
    setFixedSize(624, 82);

    auto *note = new QLabel(u"※시스템의 오류로 인해 문제가 발생한 데이터를 자동 검출 및 수정을 합니다."_s, this);
    note->setGeometry(8, 6, 440, 18);
    auto *scope = new QLabel(u"검색대상: 재고, 고객 미수금, 고객 포인트, 매출,매입 합계금액"_s, this);
    scope->setGeometry(8, 26, 440, 18);
    auto *start = PlaceControl(new QPushButton(u"시작(&S)"_s, this), u"btnStart"_s, QRect(456, 8, 78, 34));
    auto *close = PlaceControl(new QPushButton(u"닫기(&C)"_s, this), u"btnClose"_s, QRect(538, 8, 78, 34));
    m_progress = PlaceControl(new QProgressBar(this), u"ProgressBar1"_s, QRect(4, 52, 616, 24));
    m_progress->setValue(0);

    connect(start, &QPushButton::clicked, this, &FrmVerify::btnStart_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_verifier.onAdvance = [this](int steps) { m_progress->setValue(qMin(steps, m_progress->maximum())); };

    m_report = new FrmVerifyReport(this);
    CenterForm(this, true);
}

FrmVerify::~FrmVerify() = default;

void FrmVerify::done(int result)
{
    // The report window goes with this one.
    QDialog::done(result);
    // It closes itself after a message box; without this the keyboard stays
    // nowhere until the user clicks the main window.
    if (QWidget *owner = parentWidget())
        owner->window()->activateWindow();
}

// A run that ends the window: the window goes first, then its last word,
// so that the key that closes the box (Enter) closes that one window, and
// the user sees the run's window gone before answering.
void FrmVerify::closeAndTell(const QString &text)
{
    reject();
    MsgInfo(text, QString());
}

void FrmVerify::btnStart_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_verifier.clearRepairs();
    m_report->List1()->clear();

    // The next run examines lines written from this moment on, so lines
    // written while this run goes are not missed.
    const QString started = Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    const QString lastRun = GetOption(DataVerifier::kLastRunKey, DataVerifier::kNeverRun);
    const int work = m_verifier.workCount(lastRun);
    // A count that could not be read has been told; it is no empty run.
    if (work < 0) {
        QApplication::restoreOverrideCursor();
        return;
    }
    if (work == 0) {
        QApplication::restoreOverrideCursor();
        closeAndTell(u"검색대상 자료가 없습니다."_s);
        return;
    }
    m_progress->setMaximum(work);
    m_progress->setValue(0);

    const bool ok = m_verifier.Check_Total(lastRun, u"매입"_s) && m_verifier.Check_Total(lastRun, u"매출"_s)
                    && m_verifier.Check_Client(0) && m_verifier.Check_Client(1) && m_verifier.Check_Stock()
                    && m_verifier.Check_SaleLink();
    m_report->List1()->addItems(m_verifier.repairs());
    if (!ok) {
        QApplication::restoreOverrideCursor();
        return;
    }
    SetOption(DataVerifier::kLastRunKey, started);
    m_progress->setValue(m_progress->maximum());
    QApplication::restoreOverrideCursor();

    if (m_verifier.repairs().isEmpty()) {
        closeAndTell(u"모든 자료가 정상입니다."_s);
        return;
    }
    if (MsgYesNo(u"문제가 있는 자료가 발견 되었습니다.    \r\n이자료는 모두 자동 수정되었습니다.\r\n수정된 자료에 대한 보고서를 보시겠습니까?"_s,
                 QString(), true)
        == vbYes)
        m_report->exec();
}
