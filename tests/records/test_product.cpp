// Products: the record, its stock rules on save and the stock posting.

#include "engine/DbEngine.h"
#include "records/CProduct.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modAdoDB.h"
#include "tests/testkit/RecordFixture.h"

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// Both helpers read one column of the product row with the given code through the fixture's
// scalar, passing the code as a bound value.
class ProductRecord : public RecordTest
{
protected:
    static double stockOf(int code)
    {
        return scalar(u"SELECT 현재재고 FROM 상품 WHERE 상품코드 = ?"_s, {code}).toDouble();
    }
    static QString stampOf(int code)
    {
        return scalar(u"SELECT 최종수정일 FROM 상품 WHERE 상품코드 = ?"_s, {code}).toString();
    }
};

} // namespace

// ---- new products -----------------------------------------------------------

TEST_F(ProductRecord, NewProductsTakeTheNextCodeAndTheirOpeningStock)
{
    // The save records the terminal number in 등록자리, which is checked below as "2".
    g_sTerminalNo = u"2"_s;
    CProduct managed;
    managed.ClearField();
    managed.setFldName(u"L'Oréal 샴푸"_s);
    managed.setFldNotManage(false);
    // The product is managed, so this opening stock of 5 becomes its current stock when it is
    // inserted.
    managed.setFldBeginQuantity(5);
    managed.setFldSalePrice(12000.5);
    managed.setFldBuyPrice(8000);
    managed.setFldPoint(30);
    managed.setFldUnitName(u"병"_s);
    managed.setFldMemo(u"'특가'"_s);
    managed.setFldBcode(u"880000000001"_s);
    ASSERT_TRUE(managed.Save(true));
    EXPECT_EQ(managed.fldCode(), 1) << "only the built-in row 0 was there";
    EXPECT_EQ(managed.fldNowQuantity(), 5);
    EXPECT_EQ(stockOf(1), 5);
    // The registration date and the 최종수정일 stamp come from the fixture's fixed clock, not from the
    // wall clock.
    EXPECT_EQ(scalar(u"SELECT 상품등록일자 FROM 상품 WHERE 상품코드 = 1"_s).toString(), u"2026-03-15"_s);
    EXPECT_EQ(scalar(u"SELECT 등록자리 FROM 상품 WHERE 상품코드 = 1"_s).toString(), u"2"_s);
    EXPECT_EQ(stampOf(1), u"2026-03-15 10:30:00"_s);

    CProduct service;
    service.ClearField();
    service.setFldName(u"커트"_s);
    service.setFldBeginQuantity(5);   // not managed: the opening stock does not count
    // ClearField leaves the product unmanaged (see FreshAndClearedObjectsDiffer), so this product
    // stays unmanaged without a setter. Its save then resets both the opening and the current
    // stock from 5 to 0.
    ASSERT_TRUE(service.fldNotManage());
    ASSERT_TRUE(service.Save(true));
    EXPECT_EQ(service.fldCode(), 2);
    EXPECT_EQ(service.fldBeginQuantity(), 0);
    EXPECT_EQ(service.fldNowQuantity(), 0);
    EXPECT_EQ(scalar(u"SELECT 초기재고 FROM 상품 WHERE 상품코드 = 2"_s).toDouble(), 0);
    EXPECT_EQ(stockOf(2), 0);

    // A fresh object found by code must get back every field written above, including the quotes
    // in the name and the memo.
    CProduct back;
    back.setFldCode(1);
    ASSERT_TRUE(back.Find());
    EXPECT_EQ(back.fldName(), u"L'Oréal 샴푸"_s);
    EXPECT_FALSE(back.fldNotManage());
    EXPECT_EQ(back.fldBeginQuantity(), 5);
    EXPECT_EQ(back.fldNowQuantity(), 5);
    EXPECT_EQ(back.fldSalePrice(), 12000.5);
    EXPECT_EQ(back.fldBuyPrice(), 8000);
    EXPECT_EQ(back.fldPoint(), 30);
    EXPECT_EQ(back.fldUnitName(), u"병"_s);
    EXPECT_EQ(back.fldMemo(), u"'특가'"_s);
    EXPECT_EQ(back.fldBcode(), u"880000000001"_s);
    // The whole sequence ran without a single message box.
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ProductRecord, FreshAndClearedObjectsDiffer)
{
    // A default-built object has code 0 and is managed. ClearField gives code -1 and not managed
    // instead, which is why the tests call ClearField before they build a new product.
    CProduct fresh;
    EXPECT_EQ(fresh.fldCode(), 0);
    EXPECT_FALSE(fresh.fldNotManage());
    CProduct cleared;
    cleared.setFldName(u"x"_s);
    cleared.setFldSalePrice(3);
    cleared.ClearField();
    EXPECT_EQ(cleared.fldCode(), -1);
    EXPECT_TRUE(cleared.fldNotManage());
    EXPECT_EQ(cleared.fldName(), QString());
    EXPECT_EQ(cleared.fldSalePrice(), 0);
}

TEST_F(ProductRecord, SameNameIsRefusedAndNothingIsWritten)
{
    // insertProduct takes the code, the name, the unmanaged flag, the opening stock and the
    // current stock, in that order.
    ASSERT_TRUE(insertProduct(7, u"린스"_s, false, 1, 1));
    ASSERT_TRUE(insertProduct(8, u"트리트먼트"_s, false, 2, 2));

    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    {
        // The refusal is told once the write lock is let go.
        LockProbe probe(other, vbOK);
        CProduct dup;
        dup.ClearField();
        dup.setFldName(u"린스"_s);
        EXPECT_FALSE(dup.Save(true));
        ASSERT_EQ(probe.seen().size(), 1);
        EXPECT_EQ(probe.seen()[0].call.routine, u"MsgInfo"_s);
        EXPECT_EQ(probe.seen()[0].call.text, u"이미 같은 이름의 상품이 있습니다."_s);
        EXPECT_TRUE(probe.seen()[0].otherCouldWrite);
    }
    // Three rows: the built-in row 0 plus codes 7 and 8. The refused duplicate added none.
    EXPECT_EQ(RecCount(g_cnMain, u"상품"_s, QString()), 3);

    LockProbe probe(other, vbOK);
    CProduct rename;
    rename.setFldCode(8);
    ASSERT_TRUE(rename.Find());
    rename.setFldName(u"린스"_s);
    // The opening-stock change goes with the rename so the test can show that neither the name,
    // the stock nor the stamp moved and no transaction was left open.
    rename.setFldBeginQuantity(10);
    EXPECT_FALSE(rename.Save(false));
    ASSERT_EQ(probe.seen().size(), 1);
    EXPECT_EQ(probe.seen()[0].call.text, u"이미 같은 이름의 상품이 있습니다."_s);
    EXPECT_TRUE(probe.seen()[0].otherCouldWrite);
    EXPECT_EQ(scalar(u"SELECT 상품명 FROM 상품 WHERE 상품코드 = 8"_s).toString(), u"트리트먼트"_s);
    EXPECT_EQ(stockOf(8), 2);
    // The stamp is still the one insertProduct gave the row, so the refused save touched nothing.
    EXPECT_EQ(stampOf(8), u"2020-01-01 00:00:00"_s);
    EXPECT_FALSE(DbTransaction::isActive(g_cnMain));
}

// ---- stock on a rewrite ---------------------------------------------------------

TEST_F(ProductRecord, RewriteSetsTheStockByTheManagedTransition)
{
    const int customer = insertParty(u"손님"_s);
    const int supplier = insertParty(u"납품처"_s, 1);
    struct Case {
        const char *what;
        bool storedNotManage;
        double storedBegin;
        double storedNow;
        bool notManage;
        double begin;
        double expected;
    };
    // Every product below has purchases of 4 in all and sales of 6 in all.
    const Case cases[] = {
        {"stays managed: moves by the opening change", false, 5, 3, false, 8, 6},
        {"becomes managed: the whole history counts", true, 0, 99, false, 10, 8},
        {"stops being managed: the new opening stock", false, 5, 3, true, 5, 5},
        {"stays unmanaged: 0", true, 5, 5, true, 7, 0},
    };
    // The cases get codes 11 to 14 in table order. Code 13, the case that stops being managed, is
    // saved once more at the end of the test.
    int code = 10;
    for (const Case &c : cases) {
        ++code;
        ASSERT_TRUE(insertProduct(code, QString::fromUtf8(c.what), c.storedNotManage, c.storedBegin, c.storedNow));
        ASSERT_TRUE(insertPurchase(supplier, code, 1));
        ASSERT_TRUE(insertPurchase(supplier, code, 3));
        ASSERT_TRUE(insertSale(customer, code, 2.5));
        ASSERT_TRUE(insertSale(customer, code, 3.5));

        // Worked numbers, with purchases 1+3=4 and sales 2.5+3.5=6. Staying managed: stored 3 +
        // (8-5) = 6. Becoming managed: 10 + 4 - 6 = 8, and the stored 99 is ignored. Stopping: the
        // new opening stock, 5. Staying unmanaged: 0.
        CProduct p;
        p.setFldCode(code);
        ASSERT_TRUE(p.Find()) << c.what;
        p.setFldNotManage(c.notManage);
        p.setFldBeginQuantity(c.begin);
        ASSERT_TRUE(p.Save(false)) << c.what;
        EXPECT_DOUBLE_EQ(stockOf(code), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(p.fldNowQuantity(), c.expected) << c.what;
        // The new opening stock is stored in every case, including the unmanaged ones.
        EXPECT_EQ(scalar(u"SELECT 초기재고 FROM 상품 WHERE 상품코드 = ?"_s, {code}).toDouble(), c.begin) << c.what;
        EXPECT_EQ(stampOf(code), u"2026-03-15 10:30:00"_s) << c.what;
    }

    // Without any lines the recomputed stock is the opening stock.
    ASSERT_TRUE(insertProduct(20, u"새로 관리"_s, true, 0, 42));
    // The product becomes managed with no purchase or sale lines, so the stock is 4 + 0 - 0 = 4
    // and the stored 42 is dropped.
    CProduct fresh;
    fresh.setFldCode(20);
    ASSERT_TRUE(fresh.Find());
    fresh.setFldNotManage(false);
    fresh.setFldBeginQuantity(4);
    ASSERT_TRUE(fresh.Save(false));
    EXPECT_EQ(stockOf(20), 4);

    // An item that stopped being managed gets 0 at its next save.
    CProduct again;
    // Code 13 is now unmanaged with a current stock of 5. Saving it unchanged takes the
    // stays-unmanaged branch, which gives 0.
    again.setFldCode(13);
    ASSERT_TRUE(again.Find());
    ASSERT_EQ(again.fldNowQuantity(), 5);
    ASSERT_TRUE(again.Save(false));
    EXPECT_EQ(stockOf(13), 0);
    EXPECT_EQ(again.fldNowQuantity(), 0);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ProductRecord, RewriteKeepsAStockPostingMadeMeanwhile)
{
    // The product is managed, with an opening stock of 5 and a current stock of 3.
    ASSERT_TRUE(insertProduct(3, u"왁스"_s, false, 5, 3));
    CProduct p;
    p.setFldCode(3);
    ASSERT_TRUE(p.Find());

    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    // The other workstation posts +10 after p was read, so the current stock p loaded (3) is now
    // stale.
    ASSERT_TRUE(exec(other, u"UPDATE 상품 SET 현재재고 = 현재재고 + 10 WHERE 상품코드 = 3"_s));

    p.setFldBeginQuantity(8);
    ASSERT_TRUE(p.Save(false));
    // The stored 13 is moved by the opening change of 8-5=3, giving 16, instead of p's stale 3
    // plus 3. The object then reports the same 16.
    EXPECT_EQ(stockOf(3), 3 + 10 + 3);
    EXPECT_EQ(p.fldNowQuantity(), 16);
}

TEST_F(ProductRecord, FailedRecomputationFailsTheSave)
{
    // The product starts unmanaged. Switching it to managed needs the stock to be recomputed from
    // the purchase and sale history.
    ASSERT_TRUE(insertProduct(4, u"염색약"_s, true, 0, 0));
    CProduct p;
    p.setFldCode(4);
    ASSERT_TRUE(p.Find());
    p.setFldNotManage(false);
    p.setFldBeginQuantity(10);
    p.setFldName(u"염색약 (재고관리)"_s);

    // The purchase lines cannot be read.
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    // Renaming the purchase table on the other connection makes the history read inside the save
    // fail.
    ASSERT_TRUE(exec(other, u"ALTER TABLE 매입 RENAME TO 매입_보관"_s));

    // Told once, as the save's failure.
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    // The failed recomputation shows one error box whose text names the purchase table. The flag,
    // the name, the stock and the stamp all stay as they were, and no transaction is left open.
    EXPECT_FALSE(p.Save(false));
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_TRUE(msg.boxes().first().text.contains(u"매입"_s)) << msg.boxes().first().text.toStdString();
    EXPECT_EQ(scalar(u"SELECT 비재고여부 FROM 상품 WHERE 상품코드 = 4"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT 상품명 FROM 상품 WHERE 상품코드 = 4"_s).toString(), u"염색약"_s);
    EXPECT_EQ(stockOf(4), 0);
    EXPECT_EQ(stampOf(4), u"2020-01-01 00:00:00"_s);
    EXPECT_FALSE(DbTransaction::isActive(g_cnMain));
}

// ---- refusals --------------------------------------------------------------------

TEST_F(ProductRecord, BuiltInRowAndBadCodesAreRefused)
{
    // Row 0's name, flag and stamp are joined into one text so that a single comparison shows the
    // refused save and delete changed none of them. COALESCE is needed because in SQLite || with a
    // NULL makes the whole text NULL.
    const QString before = scalar(u"SELECT 상품명 || '|' || 비재고여부 || '|' || COALESCE(최종수정일, '') "
                                  u"FROM 상품 WHERE 상품코드 = 0"_s)
                               .toString();
    CProduct p;
    p.setFldCode(0);
    p.setFldName(u"바꿈"_s);
    msg.expect(u"MsgInfo"_s, u"해당 상품은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s);
    EXPECT_FALSE(p.Save(false));
    msg.expect(u"MsgInfo"_s, u"해당 상품은 시스템에서 기본값으로 사용하고 있어 삭제할 수 없습니다."_s);
    EXPECT_FALSE(p.Delete());
    EXPECT_EQ(scalar(u"SELECT 상품명 || '|' || 비재고여부 || '|' || COALESCE(최종수정일, '') "
                     u"FROM 상품 WHERE 상품코드 = 0"_s)
                  .toString(),
              before);

    // -1 is the code ClearField gives. A save with it is refused with a warning before anything is
    // written.
    p.setFldCode(-1);
    msg.expect(u"MsgWarn"_s, u"상품코드 생성 및 정의 오류입니다."_s);
    EXPECT_FALSE(p.Save(false));

    // A rewrite of a code without a row inserts nothing.
    p.setFldCode(77);
    msg.expect(u"MsgError"_s, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(p.Save(false));
    // The only row left is the built-in row 0.
    EXPECT_EQ(RecCount(g_cnMain, u"상품"_s, QString()), 1);

    // Four boxes: the edit refusal, the delete refusal, the bad-code warning and the save error.
    // Only the first and the third texts are checked here, along with the first box's title.
    const auto boxes = msg.boxes();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0].text, u"해당 상품은 시스템에서 기본값으로 사용하고 있어 수정할 수 없습니다."_s);
    EXPECT_EQ(boxes[0].title, kAppTitle);
    EXPECT_EQ(boxes[2].text, u"상품코드 생성 및 정의 오류입니다."_s);
}

TEST_F(ProductRecord, DeleteRefusalsNameTheirReason)
{
    const int customer = insertParty(u"손님"_s);
    ASSERT_TRUE(insertProduct(5, u"판매된상품"_s, false, 0, 0));
    ASSERT_TRUE(insertProduct(6, u"안팔린상품"_s, false, 0, 0));
    ASSERT_TRUE(insertSale(customer, 5, 1));
    QSqlDatabase other = otherWorkstation();
    ASSERT_TRUE(other.isOpen());
    {
        // Product 5 has a sale line, so its delete is refused as in use (MsgInfo). Code 55 has no
        // row, so its delete gets the cannot-delete warning. The probe saw both boxes at moments
        // when the other connection could write.
        LockProbe probe(other, vbOK);
        CProduct p;
        p.setFldCode(5);
        EXPECT_FALSE(p.Delete());
        p.setFldCode(55);
        EXPECT_FALSE(p.Delete());
        ASSERT_EQ(probe.seen().size(), 2);
        EXPECT_EQ(probe.seen()[0].call.routine, u"MsgInfo"_s);
        EXPECT_EQ(probe.seen()[0].call.text, u"해당 상품의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
        EXPECT_EQ(probe.seen()[1].call.routine, u"MsgWarn"_s);
        EXPECT_EQ(probe.seen()[1].call.text, u"코드[55]에 해당하는 자료를 삭제 할 수 없습니다."_s);
        for (const auto &s : probe.seen())
            EXPECT_TRUE(s.otherCouldWrite);
    }
    EXPECT_EQ(RecCount(g_cnMain, u"상품"_s, u" WHERE 상품코드 = 5"_s), 1);
    CProduct p;
    p.setFldCode(6);
    p.setFldName(u"남는값"_s);
    // Product 6 has no lines, so the delete goes through. It removes the row but leaves the
    // object's fields as they were.
    EXPECT_TRUE(p.Delete());
    EXPECT_EQ(RecCount(g_cnMain, u"상품"_s, u" WHERE 상품코드 = 6"_s), 0);
    EXPECT_EQ(p.fldName(), u"남는값"_s) << "Delete leaves the properties";
}

// ---- stock posting ----------------------------------------------------------------

TEST_F(ProductRecord, StockPostingsMoveOnlyManagedItems)
{
    ASSERT_TRUE(insertProduct(1, u"재고품"_s, false, 10, 10));
    ASSERT_TRUE(insertProduct(2, u"서비스"_s, true, 0, 0));
    CProduct p;
    // Product 1 is managed: 10 - 2.5 + 0.25 = 7.75.
    EXPECT_TRUE(p.UpdateQuantity(1, -2.5));
    EXPECT_TRUE(p.UpdateQuantity(1, 0.25));
    EXPECT_DOUBLE_EQ(stockOf(1), 7.75);
    // The unmanaged product ignores the posting and stays at 0. Code 999 has no row, yet the call
    // reports success. No posting changes the row's stamp.
    EXPECT_TRUE(p.UpdateQuantity(2, -3));
    EXPECT_EQ(stockOf(2), 0);
    EXPECT_TRUE(p.UpdateQuantity(999, 1)) << "no row: nothing to move";
    EXPECT_EQ(stampOf(1), u"2020-01-01 00:00:00"_s) << "postings are not edits";

    // Codes of 0 and below are refused with a warning before any write, so the stock stays 7.75.
    for (int bad : {0, -1, -7}) {
        msg.expect(u"MsgWarn"_s, u"상품코드 정의 오류입니다."_s);
        EXPECT_FALSE(p.UpdateQuantity(bad, 1));
    }
    EXPECT_DOUBLE_EQ(stockOf(1), 7.75);

    // Inside a unit that fails, the posting goes with it.
    {
        // The posting runs inside the DbTransaction open on g_cnMain, so the rollback also undoes
        // the -5 and the stock is back at 7.75.
        DbTransaction sale(g_cnMain);
        EXPECT_TRUE(p.UpdateQuantity(1, -5));
        sale.rollback();
    }
    EXPECT_DOUBLE_EQ(stockOf(1), 7.75);
}

// ---- find and look-ups ----------------------------------------------------------------

TEST_F(ProductRecord, FindAndLookUps)
{
    // The columns left out of this insert keep their table defaults.
    ASSERT_TRUE(exec(u"INSERT INTO 상품 (상품코드, 상품명, 판매단가, 매입단가, 포인트) VALUES (9, '펌', 55000, 20000, 12)"_s));
    CProduct p;
    p.setFldCode(9);
    // With -1 the look-up uses the object's own code, 9 as set above. True picks the sale price
    // (55000) and false the buy price (20000).
    EXPECT_EQ(p.GetPrice(-1, true), 55000);
    EXPECT_EQ(p.GetPrice(-1, false), 20000);
    EXPECT_EQ(p.GetPoint(9), 12);
    EXPECT_EQ(p.GetProductName(9), u"펌"_s);
    // For a code without a row, the look-ups give 0 or an empty text and show no box.
    EXPECT_EQ(p.GetPrice(404, true), 0);
    EXPECT_EQ(p.GetPoint(404), 0);
    EXPECT_EQ(p.GetProductName(404), QString());

    // A missing row keeps the properties; a Null text is the empty text; a
    // number column that holds no number is an error.
    p.setFldCode(404);
    p.setFldName(u"그대로"_s);
    EXPECT_FALSE(p.Find());
    EXPECT_EQ(p.fldName(), u"그대로"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
    ASSERT_TRUE(exec(u"UPDATE 상품 SET 단위 = NULL WHERE 상품코드 = 9"_s));
    p.setFldCode(9);
    ASSERT_TRUE(p.Find());
    EXPECT_EQ(p.fldName(), u"펌"_s);
    EXPECT_TRUE(msg.boxes().isEmpty());
    // Only the SQLite file can hold text in a number column; the server
    // refuses it when it is written.
    if (!DbEngine::isServer(g_cnMain)) {
        // SQLite's type affinity lets text be stored in a numeric column. Find then fails with an
        // error box and keeps the object's fields.
        ASSERT_TRUE(exec(u"UPDATE 상품 SET 판매단가 = 'x' WHERE 상품코드 = 9"_s));
        p.setFldName(u"그대로"_s);
        msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
        EXPECT_FALSE(p.Find());
        EXPECT_EQ(p.fldName(), u"그대로"_s);
    }
}
