/*
 * Drives a shop database through seeded random operations for randomized ledger tests. Call
 * createShop or loadShop first: either one fills the code lists (customers, suppliers, products
 * led by a 0, a deleted "ghost" customer, card 1) that every step draws from. Each step call rolls
 * one operation, runs it through the record classes or through direct SQL on g_cnMain, sets ok to
 * whether it behaved as required, and returns a line that describes it. Message boxes that an
 * operation must show are queued as answers on the shared responder before the operation runs.
 */
#include "tests/records/RandomShop.h"

#include "records/CClient.h"
#include "records/CPayment.h"
#include "records/CProduct.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modMath.h"
#include "records/Connections.h"
#include "tests/testkit/LedgerTestData.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace ledgertest;

// The responder is kept by reference, so the expectations queued here and the boxes counted later
// are the caller's; it must outlive this object. With the same seed the generator repeats the same
// rolls.
RandomShop::RandomShop(MsgResponder &msg, std::uint32_t seed)
    : m_msg(msg), m_rng(seed)
{
}

bool RandomShop::createShop()
{
    customers = {AddParty(u"고객1"_s, Money::fromWon(20000), 100),
                 AddParty(u"고객2"_s, Money::fromUnits(55000), 0),   // 5.5
                 AddParty(u"고객3"_s, Money(), 3000)};
    suppliers = {AddParty(u"매입처1"_s, Money::fromWon(150000), 0, 1), AddParty(u"매입처2"_s, Money(), 0, 1)};
    // The list begins with 0, which stands for no product: changeProductOpening skips index 0, and
    // the purchase steps skip stock updates for code 0.
    products = {0, AddProduct(u"상품1"_s, 10), AddProduct(u"상품2"_s, 2.5), AddProduct(u"상품3"_s, 0),
                 AddProduct(u"서비스"_s, 0, true)};
    // A customer that another workstation deleted: postings to it are refused.
    ghost = AddParty(u"유령"_s);
    // The ghost is created and then deleted directly, so its code is known but no row has it. If
    // either step fails, the shop is refused.
    if (ghost <= 0 || !Exec(g_cnMain, u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {ghost}))
        return false;
    card = 1;
    // Card code 1 is put in by hand; receipts and payments of kind 1 refer to it.
    if (!Exec(g_cnMain, u"INSERT INTO 신용카드 (카드코드, 카드이름, 수수료율) VALUES (?, ?, ?)"_s,
              {card, u"비씨"_s, 2.0}))
        return false;
    for (const std::vector<int> *list : {&customers, &suppliers})
        for (int c : *list)
            if (c <= 0)
                return false;
    // Only products use < 0 here, because the leading 0 is allowed.
    for (int p : products)
        if (p < 0)
            return false;
    return true;
}

bool RandomShop::loadShop()
{
    // The lists are rebuilt from an existing database; 고객구분 0 marks customers and 1 suppliers, the
    // last argument createShop gives AddParty for suppliers.
    customers = codes(u"SELECT 고객코드 FROM 고객 WHERE 고객구분 = 0 ORDER BY 고객코드"_s);
    suppliers = codes(u"SELECT 고객코드 FROM 고객 WHERE 고객구분 = 1 ORDER BY 고객코드"_s);
    products = codes(u"SELECT 상품코드 FROM 상품 ORDER BY 상품코드"_s);
    const std::vector<int> top = codes(u"SELECT MAX(고객코드) FROM 고객"_s);
    // MAX over an empty table gives one NULL row, read as 0, so the ghost is then 100000. The
    // 999999 fallback applies only when the query itself fails.
    ghost = top.empty() ? 999999 : top.front() + 100000;
    card = 1;
    // The smallest product code must be 0, so the list has the same leading 0 that createShop puts
    // in, plus at least one real product.
    return !customers.empty() && !suppliers.empty() && products.size() > 1 && products.front() == 0;
}

QString RandomShop::step(bool &ok)
{
    // The roll is 0..99, so each band's width is its share in percent: sale inserts 22, sale edits
    // 22, sale deletes 6, and so on down to refused operations at 93..99, which is 7.
    const int roll = uniform(0, 99);
    if (roll < 22)
        return insertSale(ok);
    if (roll < 44)
        return editSale(ok);
    if (roll < 50)
        return deleteSale(ok);
    if (roll < 59)
        return newReceipt(ok);
    if (roll < 66)
        return editReceipt(ok);
    if (roll < 69)
        return deleteReceipt(ok);
    if (roll < 73)
        return newPayment(ok);
    if (roll < 76)
        return editPayment(ok);
    if (roll < 78)
        return deletePayment(ok);
    if (roll < 84)
        return addPurchase(ok);
    if (roll < 86)
        return removePurchase(ok);
    if (roll < 89)
        return changePartyOpening(ok);
    if (roll < 93)
        return changeProductOpening(ok);
    return refusedOperation(ok);
}

int RandomShop::uniform(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(m_rng);
}

bool RandomShop::coin(int percent)
{
    return uniform(0, 99) < percent;
}

// A query that fails, or finds no rows, gives an empty vector; callers treat empty as nothing to
// pick. Only the first column is read.
std::vector<int> RandomShop::codes(const QString &sql, const QVariantList &params)
{
    std::vector<int> out;
    QSqlQuery q(g_cnMain);
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (q.exec()) {
        while (q.next())
            out.push_back(q.value(0).toInt());
    }
    return out;
}

double RandomShop::quantity()
{
    // Zero, a negative quantity and fractions are included, so sales and purchases also cover
    // returns and fractional stock.
    return pick<double>({0, 1, 2, 3, 0.5, 1.25, -1, 0.1, 0.3, 2.75, 0.001});
}

Money RandomShop::amount()
{
    // Whole amounts and amounts with one to four decimal places.
    const qint64 won = uniform(0, 60) * 500;
    const int places = coin(50) ? 0 : uniform(1, 4);
    qint64 step = Money::kScale;
    for (int i = 0; i < places; ++i)
        step /= 10;
    // Each step is one unit of the last decimal place. For places 2, the fraction is 1 to 99
    // hundredths of a won, never zero, so the amount really has that many places; the whole part
    // is 0 to 30000 in steps of 500.
    const qint64 fraction = places == 0 ? 0 : qint64(uniform(1, int(Money::kScale / step) - 1)) * step;
    return Money::fromUnits(won * Money::kScale + fraction);
}

QString RandomShop::day()
{
    // Only days 1..28 of one month, zero-padded, so every date exists.
    return u"2026-03-%1"_s.arg(uniform(1, 28), 2, 10, QChar(u'0'));
}

QString RandomShop::insertSale(bool &ok)
{
    CSale sale;
    sale.ClearField();
    sale.setFldSaleDay(day());
    sale.setFldCCode(pick(customers));
    sale.setFldPCode(pick(products));
    // The other 30% of sales are saved with only a day, a customer and a product, leaving the
    // amounts that ClearField set.
    if (coin(70)) {
        const double qty = quantity();
        const double price = pick<double>({5000, 12000, 33333.3, 0});
        const Money dc = pick<Money>({Money(), Money::fromWon(500), Money::fromUnits(5000)});
        sale.setFldQuantity(qty);
        sale.setFldPrice(price);
        sale.setFldDC(dc);
        // The total is quantity times price less the discount, rounded to whole won; for example 2
        // at 12000 with 500 off gives 23500.
        sale.setFldTotal(Money::fromDouble(RoundNum(qty * price - dc.toDouble(), 0)).value());
        sale.setFldPoint(uniform(0, 300));
    }
    ok = sale.Save(true) && sale.fldCode() > 0;
    return u"insert sale %1 for %2"_s.arg(sale.fldCode()).arg(sale.fldCCode());
}

QString RandomShop::editSale(bool &ok)
{
    const std::vector<int> lines = codes(u"SELECT 매출코드 FROM 매출"_s);
    // Steps that need an existing row fall back to creating one, so a run goes on even when a
    // table is empty.
    if (lines.empty())
        return insertSale(ok);
    const int line = pick(lines);
    QString column;
    QVariant value;
    switch (uniform(0, 9)) {
    // Values come sometimes as numbers and sometimes as text: comma-grouped totals, negative
    // totals and points, and decimal-place discounts, so every column's conversion in EditCol is
    // exercised. Cases 1 and 2 make totals twice as likely as the other columns.
    case 0: column = u"수량"_s; value = coin() ? QVariant(quantity()) : QVariant(QString::number(quantity())); break;
    case 1: case 2:
        column = u"합계금액"_s;
        value = coin() ? QVariant(uniform(-2000, 90000) + 0.5 * uniform(0, 1)) : QVariant(u"1,234.4"_s);
        break;
    case 3: column = u"포인트"_s; value = uniform(-50, 500); break;
    case 4: column = u"상품코드"_s; value = pick(products); break;
    case 5: column = u"고객코드"_s; value = pick(customers); break;
    case 6: column = u"단가"_s; value = uniform(0, 50000); break;
    case 7: column = u"할인금액"_s; value = amount().toString(); break;
    case 8: column = u"판매완료"_s; value = coin(); break;
    default: column = u"메모"_s; value = u"메모 %1"_s.arg(uniform(0, 999)); break;
    }
    CSale sale;
    ok = sale.EditCol(line, column, value);
    return u"edit sale %1 %2 = %3"_s.arg(line).arg(column, value.toString());
}

QString RandomShop::deleteSale(bool &ok)
{
    const std::vector<int> lines = codes(u"SELECT 매출코드 FROM 매출"_s);
    if (lines.empty())
        return insertSale(ok);
    const int line = pick(lines);
    CReceive probe;
    QString answer;
    // A sale with a linked receipt makes Delete ask whether to delete the receipt too. The answer
    // is queued before Delete so the scripted box is ready when it is asked.
    if (probe.GetRevCodeBySaleCode(line).value_or(0) > 0) {
        const bool yes = coin();
        answer = yes ? u" (receipt deleted)"_s : u" (receipt kept)"_s;
        m_msg.expect(u"MsgYesNo"_s, u"입금자료도 삭제 하시겠습니까?"_s, yes ? vbYes : vbNo);
    }
    CSale sale;
    sale.setFldCode(line);
    ok = sale.Delete();
    return u"delete sale %1%2"_s.arg(line).arg(answer);
}

void RandomShop::fillReceipt(CReceive &r, int client)
{
    // Kind 1 uses the card and a charge; kind 2 uses points; kind 0 uses neither.
    const int kind = uniform(0, 2);
    r.setFldClientCode(client);
    r.setFldType(kind);
    r.setFldAmount(amount());
    r.setFldDC(coin(30) ? amount() : Money());
    r.setFldUsePoint(kind == 2 ? uniform(0, 400) : 0);
    r.setFldCardCode(kind == 1 ? card : 0);
    r.setFldCharge(kind == 1 ? Money::fromWon(uniform(0, 300)) : Money());
    r.setFldReceiveDate(day());
}

QString RandomShop::newReceipt(bool &ok)
{
    CReceive r;
    const int client = pick(customers);
    fillReceipt(r, client);
    if (coin(40)) {
        // Links only to one of this customer's sales that no receipt refers to yet.
        const std::vector<int> free = codes(u"SELECT 매출코드 FROM 매출 WHERE 고객코드 = ? AND 매출코드 NOT IN "
                                            u"(SELECT 매출코드 FROM 수금)"_s,
                                            {client});
        if (!free.empty())
            r.setFldSaleCode(pick(free));
    }
    ok = r.Save(true) && r.fldCode() > 0;
    return u"new receipt %1 kind %2"_s.arg(r.fldCode()).arg(r.fldType());
}

QString RandomShop::editReceipt(bool &ok)
{
    const std::vector<int> all = codes(u"SELECT 수금코드 FROM 수금"_s);
    if (all.empty())
        return newReceipt(ok);
    CReceive r;
    r.setFldCode(pick(all));
    if (!r.Find()) {
        ok = false;
        return u"find receipt"_s;
    }
    // The link and the customer are read before fillReceipt overwrites the customer.
    const int saleCode = r.fldSaleCode();
    const int client = r.fldClientCode();
    fillReceipt(r, coin(30) ? pick(customers) : client);
    // A receipt moved to another customer settles no line of the first
    // (a link to another customer's line is refused).
    r.setFldSaleCode(r.fldClientCode() == client ? saleCode : 0);
    ok = r.Save(false);
    return u"edit receipt %1"_s.arg(r.fldCode());
}

QString RandomShop::deleteReceipt(bool &ok)
{
    const std::vector<int> all = codes(u"SELECT 수금코드 FROM 수금"_s);
    if (all.empty())
        return newReceipt(ok);
    CReceive r;
    r.setFldCode(pick(all));
    ok = r.Delete();
    return u"delete receipt %1"_s.arg(r.fldCode());
}

void RandomShop::fillPayment(CPayment &p, int client)
{
    const int kind = uniform(0, 1);
    p.setFldClientCode(client);
    p.setFldType(kind);
    p.setFldCardCode(kind == 1 ? card : 0);
    p.setFldAmount(amount());
    p.setFldDC(coin(30) ? amount() : Money());
    p.setFldPaymentDate(day());
}

QString RandomShop::newPayment(bool &ok)
{
    CPayment p;
    fillPayment(p, pick(suppliers));
    ok = p.Save(true) && p.fldCode() > 0;
    return u"new payment %1"_s.arg(p.fldCode());
}

QString RandomShop::editPayment(bool &ok)
{
    const std::vector<int> all = codes(u"SELECT 지불코드 FROM 지불"_s);
    if (all.empty())
        return newPayment(ok);
    CPayment p;
    p.setFldCode(pick(all));
    if (!p.Find()) {
        ok = false;
        return u"find payment"_s;
    }
    fillPayment(p, coin(40) ? pick(suppliers) : p.fldClientCode());
    ok = p.Save(false);
    return u"edit payment %1"_s.arg(p.fldCode());
}

QString RandomShop::deletePayment(bool &ok)
{
    const std::vector<int> all = codes(u"SELECT 지불코드 FROM 지불"_s);
    if (all.empty())
        return newPayment(ok);
    CPayment p;
    p.setFldCode(pick(all));
    ok = p.Delete();
    return u"delete payment %1"_s.arg(p.fldCode());
}

// A purchase row as the purchase window writes it: the row, its stock
// and the supplier's balance in one write unit.
QString RandomShop::addPurchase(bool &ok)
{
    const int supplier = pick(suppliers);
    const int product = pick(products);
    const double qty = quantity();
    const double price = pick<double>({1000, 2500, 777.7});
    const Money total = Money::fromDouble(RoundNum(qty * price, 0)).value();
    DbTransaction unit(g_cnMain);
    ok = unit.begun()
         && Exec(g_cnMain, u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 메모) "
                           u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {day(), supplier, product, qty, price, 0, total.toVariant(), u""_s})
         && (product <= 0 || CProduct().UpdateQuantity(product, qty))
         && CClient().UpdateBalance(supplier, total) && unit.commit();
    return u"purchase of %1 x %2 from %3"_s.arg(qty).arg(product).arg(supplier);
}

QString RandomShop::removePurchase(bool &ok)
{
    const std::vector<int> all = codes(u"SELECT 매입코드 FROM 매입"_s);
    if (all.empty())
        return addPurchase(ok);
    const int code = pick(all);
    DbTransaction unit(g_cnMain);
    QSqlQuery q(g_cnMain);
    q.prepare(u"SELECT 고객코드, 상품코드, 수량, 합계금액 FROM 매입 WHERE 매입코드 = ?"_s);
    q.addBindValue(code);
    // The row is read inside the same unit, and its quantity and total are negated to undo exactly
    // what the purchase added.
    ok = unit.begun() && q.exec() && q.next();
    if (ok) {
        const int supplier = q.value(0).toInt();
        const int product = q.value(1).toInt();
        const double qty = q.value(2).toDouble();
        const Money total = Money::fromVariant(q.value(3));
        // The SELECT is finished before the same connection runs the updates and the delete.
        q.finish();
        ok = (product <= 0 || CProduct().UpdateQuantity(product, -qty))
             && CClient().UpdateBalance(supplier, -total)
             && Exec(g_cnMain, u"DELETE FROM 매입 WHERE 매입코드 = ?"_s, {code}) && unit.commit();
    }
    return u"remove purchase %1"_s.arg(code);
}

QString RandomShop::changePartyOpening(bool &ok)
{
    CClient c;
    c.setFldCode(coin(70) ? pick(customers) : pick(suppliers));
    if (!c.Find()) {
        ok = false;
        return u"find party"_s;
    }
    c.setFldMoneyLeftBegin(coin() ? amount() : -amount());
    c.setFldPointBegin(uniform(0, 5000));
    ok = c.Save(false);
    return u"opening values of party %1"_s.arg(c.fldCode());
}

QString RandomShop::changeProductOpening(bool &ok)
{
    CProduct p;
    // Picks from index 1 on, so the leading 0 is never chosen.
    p.setFldCode(products[size_t(uniform(1, int(products.size()) - 1))]);
    if (!p.Find()) {
        ok = false;
        return u"find product"_s;
    }
    p.setFldBeginQuantity(pick<double>({0, 3, 10.5, 40}));
    if (coin(25))
        p.setFldNotManage(!p.fldNotManage());
    ok = p.Save(false);
    return u"opening stock of product %1 (kept: %2)"_s.arg(p.fldCode()).arg(!p.fldNotManage());
}

// An operation that must be refused whole: told once, nothing left behind.
QString RandomShop::refusedOperation(bool &ok)
{
    const std::vector<int> lines = codes(u"SELECT 매출코드 FROM 매출"_s);
    const std::vector<int> receipts = codes(u"SELECT 수금코드 FROM 수금"_s);
    const int before = int(m_msg.boxes().size());
    QString what;
    bool result = true;
    // One box is queued with any title and any text, answered OK. ok then needs a refused result
    // and exactly one new box, so a refusal with no message, or with two, fails.
    m_msg.expect(QString(), QString(), vbOK);
    if (!lines.empty() && coin()) {
        CSale sale;
        QVariant value = ghost;
        const int line = pick(lines);
        result = sale.EditCol(line, u"고객코드"_s, value);
        what = u"move sale %1 to a deleted customer"_s.arg(line);
    } else if (coin(30)) {
        // Amount and discount that no currency value can sum.
        CReceive r;
        fillReceipt(r, pick(customers));
        r.setFldAmount(Money::max());
        r.setFldDC(Money::fromUnits(uniform(1, 9999)));
        result = r.Save(true);
        what = u"receipt past the currency's range"_s;
    } else if (!receipts.empty() && coin()) {
        CReceive r;
        r.setFldCode(pick(receipts));
        // The result of Find is ignored here; the save with the ghost customer must be refused
        // either way.
        r.Find();
        r.setFldClientCode(ghost);
        result = r.Save(false);
        what = u"move receipt %1 to a deleted customer"_s.arg(r.fldCode());
    } else {
        CSale sale;
        sale.setFldCCode(ghost);
        sale.setFldPCode(pick(products));
        sale.setFldQuantity(1);
        sale.setFldTotal(Money::fromWon(1000));
        sale.setFldPoint(coin() ? 10 : 0);
        result = sale.Save(true);
        what = u"sale for a deleted customer"_s;
    }
    ok = !result && int(m_msg.boxes().size()) == before + 1;
    return what;
}
