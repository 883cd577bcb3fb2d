// The product windows driven by keys: the dialog's remembered unit and
// non-stock state, its barcode and point rules, the picker's searches and
// its multi-select result, and the list's delete refusals.

#include "masterdata/FrmProduct.h"
#include "masterdata/FrmProductSearch.h"
#include "masterdata/FrmProductSub.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/Registry.h"
#include "records/CEmploye.h"
#include "records/CProduct.h"
#include "records/ProductPicks.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modRecordSearch.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using recordtest::scalar;

const QString kUnset = u"<unset>"_s;

// An entry window that registers products and staff on the spot, as the
// sales grid does.
class Opener : public QWidget, public IOpener, public IProductReceiver, public IEmployeReceiver
{
public:
    void LinkUpdateProduct(CProduct &record, bool bAdd) override { take(record.fldCode(), record.fldName(), bAdd); }
    void LinkUpdateEmploye(CEmploye &record, bool bAdd) override { take(record.fldCode(), record.fldName(), bAdd); }

private:
    void take(int code, const QString &name, bool bAdd)
    {
        if (bAdd) {
            m_lNewAddedCode = code;
            m_sNewAddedName = name;
        }
    }
};

class ProductWindows : public MasterDataWindowTest
{
protected:
    void TearDown() override
    {
        g_lPointMode = 0;
        g_iPriceDecPlaces = 0;
        g_iQtyDecPlaces = 0;
        MasterDataWindowTest::TearDown();
    }

    static int add(const QString &name, const QString &barcode = QString(), double salePrice = 0)
    {
        CProduct p;
        p.ClearField();
        p.setFldName(name);
        p.setFldBcode(barcode);
        p.setFldSalePrice(salePrice);
        EXPECT_TRUE(p.Save(true));
        return p.fldCode();
    }
    static void key(QWidget *w, Qt::Key k)
    {
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, k);
    }
    static void typeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::OtherFocusReason);
        if (auto *hc = qobject_cast<HCText *>(box))
            hc->setText(text);
        else
            box->setText(text);
        box->clearFocus();
    }
    static QString setting(const QString &key) { return GetAppSetting(key, kUnset); }
};

TEST_F(ProductWindows, DialogRemembersUnitAndNonStockOnlyFromTheUser)
{
    FrmProductSub dlg;
    // Loading writes no per-user key and starts non-stock.
    EXPECT_EQ(setting(u"비재고여부"_s), kUnset);
    EXPECT_EQ(setting(u"이전상품단위"_s), kUnset);
    EXPECT_TRUE(dlg.chkNotManage()->isChecked());
    auto *quantity = Control<HCText>(&dlg, u"HCTxtQuantity"_s);
    EXPECT_FALSE(quantity->isEnabled());
    EXPECT_FALSE(Control<HCText>(&dlg, u"HCTxtBcode"_s)->isEnabled()) << "barcode input is off";
    dlg.setMode(1);
    dlg.setContinueAdd(true);
    EXPECT_EQ(dlg.windowTitle(), u"새 상품 등록"_s);
    ShowActive(&dlg);

    // The user's click is remembered; the stock box follows, keeping its value.
    dlg.chkNotManage()->click();
    EXPECT_EQ(setting(u"비재고여부"_s), u"0"_s);
    EXPECT_TRUE(quantity->isEnabled());
    typeAndLeave(quantity, u"5"_s);
    dlg.chkNotManage()->click();
    EXPECT_FALSE(quantity->isEnabled());
    EXPECT_EQ(quantity->Text(), u"5"_s);
    dlg.chkNotManage()->click();
    EXPECT_EQ(setting(u"비재고여부"_s), u"0"_s);

    auto *name = Control<HCText>(&dlg, u"HCTxtName"_s);
    msg.expect(u"MsgInfo"_s, u"[상품명]은(는) 필수 입력 사항입니다."_s);
    key(name, Qt::Key_F2);

    typeAndLeave(Control<HCText>(&dlg, u"HCTxtUnitName"_s), u"병"_s);
    EXPECT_EQ(setting(u"이전상품단위"_s), u"병"_s);
    typeAndLeave(name, u"O'Brien 샴푸"_s);
    Control<HCText>(&dlg, u"HCTxtPrice0"_s)->setText(u"15000"_s);
    Control<HCText>(&dlg, u"HCtxtPoint"_s)->setText(u"30"_s);
    key(name, Qt::Key_F2);
    EXPECT_TRUE(dlg.isVisible()) << "continue-add keeps the dialog open";
    EXPECT_EQ(scalar(u"SELECT 판매단가 FROM 상품 WHERE 상품명 = ?"_s, {u"O'Brien 샴푸"_s}).toDouble(), 15000);
    EXPECT_EQ(scalar(u"SELECT 초기재고 FROM 상품 WHERE 상품명 = ?"_s, {u"O'Brien 샴푸"_s}).toDouble(), 5)
        << "the value kept while the box was disabled";
    EXPECT_EQ(scalar(u"SELECT 비재고여부 FROM 상품 WHERE 상품명 = ?"_s, {u"O'Brien 샴푸"_s}).toInt(), 0);
    // The next one starts from the new form: no unit, non-stock ticked, as
    // the dialog opened; the remembered unit and tick are those the user
    // gave, for the next opening.
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(Control<HCText>(&dlg, u"HCTxtPrice0"_s)->Text(), u"0"_s);
    EXPECT_EQ(quantity->Text(), u"0"_s);
    EXPECT_EQ(Control<HCText>(&dlg, u"HCTxtUnitName"_s)->text(), QString());
    EXPECT_TRUE(dlg.chkNotManage()->isChecked());
    EXPECT_FALSE(quantity->isEnabled());
    EXPECT_EQ(setting(u"이전상품단위"_s), u"병"_s);
    EXPECT_EQ(setting(u"비재고여부"_s), u"0"_s);

    // The same name again is refused by the record class; the dialog stays.
    typeAndLeave(name, u"O'Brien 샴푸"_s);
    msg.expect(u"MsgInfo"_s, u"이미 같은 이름의 상품이 있습니다."_s);
    key(name, Qt::Key_F2);
    EXPECT_EQ(name->text(), u"O'Brien 샴푸"_s);
    EXPECT_EQ(msg.floatMessages().count(u"자료가 저장되었습니다."_s), 1);
}

TEST_F(ProductWindows, EditKeepsBarcodeAndPointsWhereTheirBoxesAreOff)
{
    const int code = add(u"린스"_s, u"8801234567890"_s);
    {
        CProduct p;
        p.setFldCode(code);
        ASSERT_TRUE(p.Find());
        p.setFldPoint(70);
        p.setFldNotManage(false);
        ASSERT_TRUE(p.Save(false));
    }
    SaveAppSetting(u"비재고여부"_s, u"1"_s);
    g_lPointMode = 1;
    FrmProductSub dlg;
    dlg.setMode(2);
    dlg.setCCode(code);
    EXPECT_FALSE(dlg.ChkContinueAdd()->isChecked());
    EXPECT_FALSE(dlg.chkNotManage()->isChecked());
    EXPECT_EQ(setting(u"비재고여부"_s), u"1"_s) << "opening a stock product changes no remembered state";
    EXPECT_FALSE(Control<HCText>(&dlg, u"HCtxtPoint"_s)->isEnabled());
    ShowActive(&dlg);
    key(Control<HCText>(&dlg, u"HCTxtName"_s), Qt::Key_F2);
    EXPECT_EQ(scalar(u"SELECT 바코드 FROM 상품 WHERE 상품코드 = ?"_s, {code}).toString(), u"8801234567890"_s);
    EXPECT_EQ(scalar(u"SELECT 포인트 FROM 상품 WHERE 상품코드 = ?"_s, {code}).toInt(), 70);

    // With barcode input on, a scan with blanks and the scanner's "&" is stored bare.
    SaveSetting(u"누리빗"_s, u"Registration"_s, u"BarcodeUse"_s, u"1"_s);
    ASSERT_TRUE(IsBarcodeUse());
    FrmProductSub scan;
    scan.setMode(1);
    ShowActive(&scan);
    typeAndLeave(Control<HCText>(&scan, u"HCTxtName"_s), u"왁스"_s);
    auto *bcode = Control<HCText>(&scan, u"HCTxtBcode"_s);
    EXPECT_TRUE(bcode->isEnabled());
    bcode->setFocus(Qt::OtherFocusReason);
    bcode->setText(u"&880111"_s);
    bcode->clearFocus();
    EXPECT_EQ(bcode->text(), u"880111"_s);
    bcode->setText(u"  &8802222 "_s);
    key(bcode, Qt::Key_F2);
    EXPECT_EQ(scalar(u"SELECT 바코드 FROM 상품 WHERE 상품명 = '왁스'"_s).toString(), u"8802222"_s);

    // The built-in product 0 cannot be saved.
    FrmProductSub zero;
    zero.setMode(2);
    zero.setCCode(0);
    ShowActive(&zero);
    Control<HCText>(&zero, u"HCTxtName"_s)->setText(u"기본"_s);
    msg.expect(u"MsgInfo"_s, u"해당 상품은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s);
    key(Control<HCText>(&zero, u"HCTxtName"_s), Qt::Key_F2);
    EXPECT_TRUE(zero.isVisible());
}

TEST_F(ProductWindows, PickerSearchesCodeNameAndThirteenDigitBarcodes)
{
    const int a = add(u"샴푸 12호"_s, u"8801234567890"_s);
    const int b = add(u"O'Neil 린스"_s);
    add(u"100%_왁스"_s);
    FrmProductSearch picker;
    struct Case {
        QString text;
        bool barcodeUse;
        QStringList names;
    };
    const Case cases[] = {
        {QString::number(b), false, {u"O'Neil 린스"_s}},          // a number is a code only
        {u"12"_s, false, {}},                                       // not names with the digits
        {u"8801234567890"_s, false, {}},                            // barcodes are off
        {u"8801234567890"_s, true, {u"샴푸 12호"_s}},               // 13 digits find the barcode
        {u"'"_s, false, {u"O'Neil 린스"_s}},                       // a quote is found literally
        {u"%_"_s, false, {u"100%_왁스"_s}},
        {QString(), false, {u"100%_왁스"_s, u"O'Neil 린스"_s, u"샴푸 12호"_s}},
    };
    for (const Case &c : cases) {
        SaveSetting(u"누리빗"_s, u"Registration"_s, u"BarcodeUse"_s, c.barcodeUse ? u"1"_s : u"0"_s);
        picker.FindRecords(c.text);
        EXPECT_EQ(ColumnTexts(*picker.spList(), 2), c.names) << c.text.toStdString();
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 상품 WHERE 상품코드 = 0"_s).toInt(), 1) << "row 0 exists and is never offered";
    Q_UNUSED(a);
}

TEST_F(ProductWindows, MultiSelectGivesTheRowsWithAQuantity)
{
    const int first = add(u"가 샴푸"_s);
    add(u"나 샴푸"_s);
    const int third = add(u"다 샴푸"_s);
    add(u"라 샴푸"_s);

    int count = 0, code = -1;
    QString name;
    OnNextModal([&](QWidget *w) {
        auto *picker = qobject_cast<FrmProductSearch *>(w);
        ASSERT_NE(picker, nullptr);
        SpreadGrid *grid = picker->spList();
        EXPECT_FALSE(grid->IsColHidden(8));
        EXPECT_EQ(grid->ActiveCol(), 7);
        // Quantities 2 and 1 typed into rows 1 and 3.
        grid->setFocus(Qt::OtherFocusReason);
        grid->SetActiveCell(8, 1);
        QTest::keyClick(grid, Qt::Key_2);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(grid->IsChecked(9, 1)) << "a quantity above 0 ticks the row";
        grid->SetActiveCell(8, 3);
        QTest::keyClick(grid, Qt::Key_1);
        QTest::keyClick(grid, Qt::Key_Return);
        // Space on row 4 ticks it without choosing it.
        grid->SetActiveCell(2, 4);
        QTest::keyClick(grid, Qt::Key_Space);
        EXPECT_TRUE(grid->IsChecked(9, 4));
        EXPECT_EQ(grid->GetText(8, 4), QString());
        // Enter on row 2, which has no quantity.
        grid->SetActiveCell(1, 2);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_TRUE(SearchDataForm(u"샴푸"_s, PickerKind::Product, count, code, name, 1));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(code, first);
    const QList<ProductPick> picks = ParseProductPicks(name);
    EXPECT_EQ(picks, (QList<ProductPick>{{first, u"가 샴푸"_s, u"2"_s}, {third, u"다 샴푸"_s, u"1"_s}}));

    // One match: one pick with an empty quantity, the picker never shown.
    EXPECT_TRUE(SearchDataForm(u"다 샴"_s, PickerKind::Product, count, code, name, 1));
    EXPECT_EQ(ParseProductPicks(name), (QList<ProductPick>{{third, u"다 샴푸"_s, QString()}}));

    // Single choice: the plain name.
    EXPECT_TRUE(SearchDataForm(u"라 샴"_s, PickerKind::Product, count, code, name));
    EXPECT_EQ(name, u"라 샴푸"_s);
}

// Text typed on the picker's list (by a user who took the name for unique
// and typed on) goes into the find box, composed or not, and Enter after it
// searches instead of choosing the current row; a move on the list gives
// Enter back its choice.
TEST_F(ProductWindows, TextTypedOnTheListGoesToTheFindBoxAndEnterSearches)
{
    add(u"가 샴푸"_s);
    const int second = add(u"나 샴푸"_s);
    const int cut = add(u"커트"_s);
    const auto commit = [](QWidget *to, const QString &text) {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QCoreApplication::sendEvent(to, &composed);
    };

    struct Seen {
        QString findBox;
        int rows = 0;
        bool open = false;
    };
    // Composed on the list, then Enter: a search for the word, the picker
    // open; Enter on its row then chooses it.
    Seen composed;
    int count = 0, code = -1;
    QString name;
    OnNextModal([&](QWidget *w) {
        auto *picker = qobject_cast<FrmProductSearch *>(w);
        ASSERT_NE(picker, nullptr);
        SpreadGrid *grid = picker->spList();
        auto *find = qobject_cast<QLineEdit *>(picker->TxtFind());
        ASSERT_NE(find, nullptr);
        grid->setFocus(Qt::OtherFocusReason);
        commit(grid, u"커트"_s);
        EXPECT_EQ(find->text(), u"커트"_s) << "the word replaces the name the picker was opened with";
        QTest::keyClick(grid, Qt::Key_Return);
        composed = {find->text(), grid->MaxRows(), picker->isVisible()};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(SearchDataForm(u"샴푸"_s, PickerKind::Product, count, code, name));
    EXPECT_EQ(composed.findBox, u"커트"_s);
    EXPECT_EQ(composed.rows, 1) << "Enter searched the word typed";
    EXPECT_TRUE(composed.open) << "Enter after the word chose a row";
    EXPECT_EQ(code, cut);

    // Typed letters (no input method): the find box takes the keyboard and
    // them; Enter there searches.
    Seen typed;
    OnNextModal([&](QWidget *w) {
        auto *picker = qobject_cast<FrmProductSearch *>(w);
        ASSERT_NE(picker, nullptr);
        SpreadGrid *grid = picker->spList();
        auto *find = qobject_cast<QLineEdit *>(picker->TxtFind());
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_X);
        EXPECT_EQ(QApplication::focusWidget(), find);
        QTest::keyClicks(QApplication::focusWidget(), u"yz"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typed = {find->text(), grid->MaxRows(), picker->isVisible()};
        picker->close();
    });
    EXPECT_FALSE(SearchDataForm(u"샴푸"_s, PickerKind::Product, count, code, name));
    EXPECT_EQ(typed.findBox, u"xyz"_s);
    EXPECT_EQ(typed.rows, 0);
    EXPECT_TRUE(typed.open);

    // Composed on the list, then a move down: Enter chooses the row moved to.
    OnNextModal([&](QWidget *w) {
        auto *picker = qobject_cast<FrmProductSearch *>(w);
        ASSERT_NE(picker, nullptr);
        SpreadGrid *grid = picker->spList();
        grid->setFocus(Qt::OtherFocusReason);
        commit(grid, u"커"_s);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_TRUE(SearchDataForm(u"샴푸"_s, PickerKind::Product, count, code, name));
    EXPECT_EQ(code, second);
}

TEST_F(ProductWindows, ADirectTickGivesQuantityOneAndColoursTheRow)
{
    add(u"가"_s);
    const int second = add(u"나"_s);
    FrmProductSearch picker;
    picker.setCFilter(1);
    ASSERT_EQ(picker.FindRecords(QString()), 2);
    ShowActive(&picker);
    SpreadGrid *grid = picker.spList();
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetActiveCell(9, 2);
    QTest::keyClick(grid, Qt::Key_Space);     // the check cell itself: a direct tick
    EXPECT_TRUE(grid->IsChecked(9, 2));
    EXPECT_EQ(grid->GetText(8, 2), u"1"_s);
    EXPECT_EQ(grid->BackColor(1, 2), QColor(254, 254, 186));
    QTest::keyClick(grid, Qt::Key_Space);     // unticked: the quantity goes, the colour too
    EXPECT_EQ(grid->GetText(8, 2), QString());
    EXPECT_EQ(grid->BackColor(1, 2), QColor(Qt::white));
    QTest::keyClick(grid, Qt::Key_Space);
    // No quantity anywhere else: F12 gives the ticked row only.
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_EQ(picker.Picks(), (QList<ProductPick>{{second, u"나"_s, u"1"_s}}));
    EXPECT_EQ(picker.ResultCode(), second);

    // Nothing chosen: the active row's triple with its quantity text.
    FrmProductSearch none;
    none.setCFilter(1);
    none.FindRecords(QString());
    none.spList()->SetActiveCell(1, 1);
    none.ChooseRow();
    EXPECT_EQ(none.Picks().size(), 1);
    EXPECT_EQ(none.Picks().first().name, u"가"_s);
    EXPECT_EQ(none.Picks().first().quantity, QString());
}

TEST_F(ProductWindows, ListShowsNoRowZeroAndRefusesDeletingAProductInUse)
{
    const int used = add(u"사용중"_s);
    add(u"미사용"_s);
    const int client = recordtest::insertParty(u"손님"_s);
    recordtest::exec(u"INSERT INTO 예약 (예약일자, 고객코드, 상품코드) VALUES ('2026-03-01', ?, ?)"_s, {client, used});

    // Prices and stock follow their own decimal options; codes stay whole.
    g_iPriceDecPlaces = 2;
    g_iQtyDecPlaces = 1;
    FrmProduct list;
    ShowActive(&list);
    ASSERT_TRUE(WaitFor([&] { return list.spList()->MaxRows() == 2; }));
    EXPECT_EQ(list.spList()->CellText(1, 1), QString::number(used));
    EXPECT_EQ(list.spList()->CellText(3, 1), u"0.00"_s);
    EXPECT_EQ(list.spList()->CellText(7, 1), u"0.0"_s);
    SpreadGrid *grid = list.spList();
    EXPECT_EQ(ColumnTexts(*grid, 2), (QStringList{u"사용중"_s, u"미사용"_s}));
    grid->SetActiveCell(1, 1);
    msg.expect(u"MsgYesNo"_s, u"[사용중] 상품을 정말로 삭제 하시겠습니까?"_s, vbYes)
        .expect(u"MsgInfo"_s, u"해당 상품의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
    key(grid, Qt::Key_F4);
    EXPECT_EQ(msg.boxes().at(0).title, u"상품삭제"_s);
    EXPECT_EQ(grid->MaxRows(), 2);

    // Adding from the list puts the product last, with its columns.
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmProductSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->ChkContinueAdd()->isChecked());
        Control<HCText>(dlg, u"HCTxtName"_s)->setText(u"가나다"_s);
        Control<HCText>(dlg, u"HCTxtPrice1"_s)->setText(u"1200"_s);
        key(Control<HCText>(dlg, u"HCTxtName"_s), Qt::Key_F2);
        key(Control<HCText>(dlg, u"HCTxtName"_s), Qt::Key_Escape);
    });
    key(grid, Qt::Key_F2);
    EXPECT_EQ(ColumnTexts(*grid, 2), (QStringList{u"사용중"_s, u"미사용"_s, u"가나다"_s}));
    EXPECT_EQ(grid->CellText(4, 3), u"1,200.00"_s);
}

}

namespace {

TEST_F(ProductWindows, NamesTypedAndNotFoundAreRegisteredOnTheSpot)
{
    Opener opener;
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<FrmProductSub *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), u"새 상품 등록"_s);
        EXPECT_FALSE(dlg->ChkContinueAdd()->isVisible());
        EXPECT_EQ(Control<HCText>(dlg, u"HCTxtName"_s)->text(), u"새 트리트먼트"_s);
        key(Control<HCText>(dlg, u"HCTxtName"_s), Qt::Key_F2);
    });
    EXPECT_TRUE(ActionAddProduct(u"새 트리트먼트"_s, &opener));
    EXPECT_EQ(opener.m_sNewAddedName, u"새 트리트먼트"_s);
    EXPECT_EQ(scalar(u"SELECT 상품명 FROM 상품 WHERE 상품코드 = ?"_s, {opener.m_lNewAddedCode}).toString(),
              u"새 트리트먼트"_s);

    OnNextModal([&](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"FrmEmployeSub"_s);
        EXPECT_EQ(w->windowTitle(), u"새 직원 등록"_s);
        auto *name = Control<HCText>(w, u"HCTxtName"_s);
        EXPECT_EQ(name->text(), u"새디자이너"_s);
        key(name, Qt::Key_F2);
    });
    EXPECT_TRUE(ActionAddEmploye(u"새디자이너"_s, &opener));
    EXPECT_EQ(scalar(u"SELECT 직원구분 FROM 직원 WHERE 직원코드 = ?"_s, {opener.m_lNewAddedCode}).toInt(), 1);
}

}

namespace {

// The unit and non-stock state remembered from the product list do not
// follow into a product registered on the spot from a typed name, nor from
// one such product into the next: each starts from no unit and no stock.
TEST_F(ProductWindows, AProductRegisteredOnTheSpotStartsFromTheDefaults)
{
    {
        // A bottle registered in the list's dialog: 병, stock kept.
        FrmProductSub dlg;
        dlg.setMode(1);
        ShowActive(&dlg);
        dlg.chkNotManage()->click();
        typeAndLeave(Control<HCText>(&dlg, u"HCTxtUnitName"_s), u"병"_s);
        typeAndLeave(Control<HCText>(&dlg, u"HCTxtName"_s), u"샴푸"_s);
        key(Control<HCText>(&dlg, u"HCTxtName"_s), Qt::Key_F2);
        ASSERT_EQ(scalar(u"SELECT 단위 FROM 상품 WHERE 상품명 = ?"_s, {u"샴푸"_s}).toString(), u"병"_s);
        ASSERT_EQ(setting(u"비재고여부"_s), u"0"_s);
    }

    Opener opener;
    for (const QString &name : {u"커트"_s, u"펌"_s}) {
        SCOPED_TRACE(name.toStdString());
        OnNextModal([&](QWidget *w) {
            auto *dlg = qobject_cast<FrmProductSub *>(w);
            ASSERT_NE(dlg, nullptr);
            auto *unit = Control<HCText>(dlg, u"HCTxtUnitName"_s);
            EXPECT_EQ(unit->text(), QString());
            EXPECT_TRUE(dlg->chkNotManage()->isChecked());
            EXPECT_FALSE(Control<HCText>(dlg, u"HCTxtQuantity"_s)->isEnabled());
            // The one before typed a unit of its own: it does not carry on.
            typeAndLeave(unit, u"회"_s);
            key(Control<HCText>(dlg, u"HCTxtName"_s), Qt::Key_F2);
        });
        ASSERT_TRUE(ActionAddProduct(name, &opener));
        EXPECT_EQ(scalar(u"SELECT 비재고여부 FROM 상품 WHERE 상품명 = ?"_s, {name}).toInt(), 1);
    }
    // The list's own dialog still offers what the user typed there last.
    FrmProductSub again;
    again.setMode(1);
    EXPECT_FALSE(again.chkNotManage()->isChecked());
}

}
