#include "records/LineTable.h"

#include "platform/RuntimeErrors.h"
#include "records/ColumnValue.h"
#include "records/Connections.h"
#include "records/LedgerPosting.h"
#include "records/RowReader.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modConvert.h"
#include "records/modMath.h"
#include "records/modRecordIO.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kEditFailed = u"자료를 수정하는 중 오류가 발생했습니다."_s;
const QString kDeleteFailed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;

} // namespace

const LineTable &LineTable::Sales()
{
    static const LineTable table(u"매출"_s, u"매출코드"_s, u"매출일자"_s,
                                 {
                                     {u"매출일자"_s, ColumnKind::Text},   {u"접수시간"_s, ColumnKind::Text},
                                     {u"고객코드"_s, ColumnKind::Whole},  {u"상품코드"_s, ColumnKind::Whole},
                                     {u"수량"_s, ColumnKind::Real},       {u"단가"_s, ColumnKind::Real},
                                     {u"할인금액"_s, ColumnKind::Amount}, {u"합계금액"_s, ColumnKind::Amount},
                                     {u"판매구분"_s, ColumnKind::Whole},  {u"담당자"_s, ColumnKind::Whole},
                                     {u"판매완료"_s, ColumnKind::YesNo},  {u"포인트"_s, ColumnKind::Whole},
                                     {u"메모"_s, ColumnKind::Text},
                                 },
                                 -1, true);
    return table;
}

const LineTable &LineTable::Purchases()
{
    static const LineTable table(u"매입"_s, u"매입코드"_s, u"매입일자"_s,
                                 {
                                     {u"매입일자"_s, ColumnKind::Text},   {u"고객코드"_s, ColumnKind::Whole},
                                     {u"상품코드"_s, ColumnKind::Whole},  {u"수량"_s, ColumnKind::Real},
                                     {u"단가"_s, ColumnKind::Real},       {u"할인금액"_s, ColumnKind::Amount},
                                     {u"합계금액"_s, ColumnKind::Amount}, {u"메모"_s, ColumnKind::Text},
                                 },
                                 +1, false);
    return table;
}

const LineTable &LineTable::Side(bool purchases)
{
    return purchases ? Purchases() : Sales();
}

LineTable::LineTable(QString table, QString key, QString dateColumn, QHash<QString, ColumnKind> columns,
                     double stockSign, bool points)
    : m_table(std::move(table))
    , m_key(std::move(key))
    , m_dateColumn(std::move(dateColumn))
    , m_columns(std::move(columns))
    , m_stockSign(stockSign)
    , m_points(points)
{
}

QString LineTable::BadCodeText() const
{
    return m_key + u" 정의 오류입니다."_s;
}

QString LineTable::NotFoundText(int code) const
{
    return RecordIO::NotFoundText(m_key, code);
}

// Reads the stored line inside a write unit, telling nobody: a failure is
// kept in the unit and shown once it has let go of the lock. When a row's
// action runs on the line, the figures it takes from the row are read in
// the same statement and compared there (held), so that the unit checks
// the line against its row without reading it again.
bool LineTable::readStored(int code, Stored &line, bool &found, WriteUnit &unit, std::optional<bool> *held) const
{
    QStringList columns = {u"고객코드"_s, u"상품코드"_s, u"수량"_s, u"단가"_s, u"할인금액"_s, u"합계금액"_s};
    if (m_points)
        columns << u"포인트"_s;
    const std::optional<ShownLine> shown = held ? ShownLineScope::shownNow(m_table, code) : std::nullopt;
    if (shown && !shown->figures.isEmpty()) {
        for (const ShownFigure &figure : shown->figures) {
            if (!columns.contains(figure.column))
                columns << figure.column;
        }
    }
    // Table and column names are the program's own constants.
    const QString sql = u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + m_table + u" WHERE "_s + m_key + u" = ?"_s;
    return unit.readRow(sql, code, found, [&line, &shown, held, this](RowReader &row) {
        line.client = row.integer(u"고객코드"_s);
        line.product = row.integer(u"상품코드"_s);
        line.quantity = row.real(u"수량"_s);
        line.price = row.real(u"단가"_s);
        line.discount = row.money(u"할인금액"_s);
        line.total = row.money(u"합계금액"_s);
        line.point = m_points ? row.integer(u"포인트"_s) : 0;
        if (shown && !shown->figures.isEmpty())
            *held = shown->figuresHeldBy(row);
    });
}

// The postings of one column's change, against the line as stored before it.
bool LineTable::postColumn(const QString &column, const QVariant &bound, const Stored &old, WriteUnit &unit) const
{
    if (column == u"포인트"_s)
        return Ledger::PostPoint(old.client, qint64(bound.toInt()) - old.point, unit);
    if (column == u"합계금액"_s)
        return Ledger::PostBalance(old.client, Money::fromVariant(bound).minus(old.total), unit);
    if (column == u"수량"_s)
        return Ledger::PostStock(old.product, m_stockSign * (bound.toDouble() - old.quantity), unit);
    if (column == u"상품코드"_s) {
        if (old.quantity == 0)
            return true;
        return Ledger::PostStock(old.product, -m_stockSign * old.quantity, unit)
               && Ledger::PostStock(bound.toInt(), m_stockSign * old.quantity, unit);
    }
    if (column == u"고객코드"_s) {
        const int newClient = bound.toInt();
        return Ledger::PostPoint(old.client, -qint64(old.point), unit) && Ledger::PostPoint(newClient, old.point, unit)
               && Ledger::PostBalance(old.client, Money().minus(old.total), unit)
               && Ledger::PostBalance(newClient, old.total, unit);
    }
    return true;
}

bool LineTable::EditCol(int code, const QString &sColName, QVariant &vNewValue, const Settle &settle) const
{
    if (code == -1) {
        MsgWarn(BadCodeText());
        return false;
    }

    // The value is converted before the unit begins; what cannot be written
    // is told after the line has been looked for, as the engine would.
    Value typed;
    const auto kind = m_columns.constFind(sColName);
    if (kind == m_columns.constEnd()) {
        typed.error = ColumnValue::NoSuchColumn();
    } else if (sColName == u"합계금액"_s) {
        if (const auto d = ColumnValue::NumberOf(vNewValue)) {
            const double whole = RoundNum(*d, 0);
            if (const std::optional<Money> total = Money::fromDouble(whole)) {
                vNewValue = whole;
                typed.bound = total->toVariant();
            } else {
                typed.error = kErrOverflow;
            }
        } else {
            typed.error = RecordIO::TypeMismatch();
        }
    } else {
        typed.bound = ColumnValue::Convert(*kind, vNewValue, typed.error);
    }

    // A figure takes its meaning from the line's other figures as stored.
    MakeValue make = [typed](const Stored &) { return typed; };
    if (typed.bound && sColName == u"할인금액"_s) {
        make = [typed](const Stored &old) {
            Value v = typed;
            v.bound = TypedDiscount(old.quantity, old.price, Money::fromVariant(*typed.bound)).toVariant();
            return v;
        };
    } else if (typed.bound && (sColName == u"수량"_s || sColName == u"단가"_s)) {
        const bool quantity = sColName == u"수량"_s;
        make = [typed, quantity](const Stored &old) {
            Value v = typed;
            const double figure = typed.bound->toDouble();
            const Money discount = CarriedDiscount(old.quantity, old.price, quantity ? figure : old.quantity,
                                                   quantity ? old.price : figure, old.discount);
            if (discount != old.discount)
                v.discount = discount;
            return v;
        };
    }

    Value written;
    if (!writeColumn(code, sColName, make, settle, &written))
        return false;
    // The discount as the line took it, for the caller's cell to show.
    if (sColName == u"할인금액"_s)
        vNewValue = Money::fromVariant(*written.bound).toDouble();
    return true;
}

std::optional<Money> LineTable::LineAmount(double quantity, double price, Money discount)
{
    const std::optional<Money> gross = Money::fromDouble(quantity * price);
    const std::optional<Money> net = gross ? gross->minus(discount) : std::nullopt;
    if (!net)
        return std::nullopt;
    return Money::fromDouble(RoundNum(net->toDouble(), 0));
}

int LineTable::Direction(double quantity, double price)
{
    const double gross = quantity * price;
    return gross > 0 ? 1 : gross < 0 ? -1 : 0;
}

Money LineTable::TypedDiscount(double quantity, double price, Money typed)
{
    if (Direction(quantity, price) < 0 && typed > Money())
        return Money().minus(typed).value_or(typed);
    return typed;
}

Money LineTable::CarriedDiscount(double oldQuantity, double oldPrice, double quantity, double price, Money discount)
{
    const int before = Direction(oldQuantity, oldPrice);
    const int after = Direction(quantity, price);
    // A line without an amount has nothing to lower or add to: its discount
    // goes with the amount, so that it neither makes the line's total
    // differ from 0 nor comes back - a return's credit as a surcharge on a
    // sale - when the line is given an amount again.
    if (after == 0)
        return Money();
    // The direction turned, from one to the other (a line without an
    // amount has none to turn from or to).
    if (before != 0 && after != 0 && before != after)
        return Money().minus(discount).value_or(discount);
    return discount;
}

QString LineTable::DiscountRefusal(double quantity, double price, Money discount)
{
    const std::optional<Money> gross = Money::fromDouble(quantity * price);
    if (!gross)
        return QString();   // the range refuses it
    if (*gross == Money() && discount < Money())
        return u"금액(수량 × 단가)이 0인 줄에는 할인금액을 넣을 수 없습니다."_s;
    if (*gross >= Money())
        return discount > *gross ? u"할인금액은 금액(수량 × 단가)보다 클 수 없습니다."_s : QString();
    if (discount < *gross)
        return u"할인금액은 금액(수량 × 단가)보다 클 수 없습니다."_s;
    // A discount of the other sign would add to the credit.
    if (discount > Money())
        return u"반품은 금액(수량 × 단가)보다 많이 돌려줄 수 없습니다."_s;
    return QString();
}

QString LineTable::PercentRefusal(double percent)
{
    return percent > 100 ? u"할인율은 100%를 넘을 수 없습니다."_s : QString();
}

ShownLine LineTable::Shown(int code, int party, int product, double quantity, double price, Money discount) const
{
    ShownLine line = Shown(code, party, product);
    line.setFigure(u"수량"_s, ColumnKind::Real, quantity);
    line.setFigure(u"단가"_s, ColumnKind::Real, price);
    line.setFigure(u"할인금액"_s, ColumnKind::Amount, discount.toDouble());
    return line;
}

bool LineTable::EditAmount(int code, double quantity, double price, Money &total, Money *discount) const
{
    if (code == -1) {
        MsgWarn(BadCodeText());
        return false;
    }
    // The amount is made of the quantity and unit price given (for a row,
    // those it shows) and the discount the line carries. The stored line
    // holds those figures when the amount is written, or the row is older
    // than its line and nothing is (WriteUnit::requireLine).
    std::optional<ShownLine> made = ShownLineScope::shownNow(m_table, code);
    if (made) {
        for (ShownFigure &figure : made->figures) {
            if (figure.column == u"수량"_s)
                figure.value = quantity;
            else if (figure.column == u"단가"_s)
                figure.value = price;
        }
    }
    ShownLineScope figures(made);
    // The discount is the one the line carries now, as the action's writes
    // (a discount typed, one turned with the line) have left it.
    const MakeValue make = [quantity, price](const Stored &old) {
        Value v;
        const std::optional<Money> amount = LineAmount(quantity, price, old.discount);
        if (!amount)
            v.error = kErrOverflow;
        else
            v.bound = amount->toVariant();
        // Refused inside the action's unit: nothing of the action lands.
        if (amount)
            v.refusal = DiscountRefusal(quantity, price, old.discount);
        v.discount = old.discount;
        return v;
    };
    Value written;
    if (!writeColumn(code, u"합계금액"_s, make, {}, &written))
        return false;
    total = Money::fromVariant(*written.bound);
    if (discount)
        *discount = *written.discount;
    return true;
}

bool LineTable::writeColumn(int code, const QString &sColName, const MakeValue &make, const Settle &settle,
                            Value *written) const
{
    WriteUnit unit(g_cnMain, kEditFailed);
    Stored old;
    bool found = false;
    Value value;
    std::optional<bool> held;
    // The line is still the one the row that edits it shows.
    if (readStored(code, old, found, unit, &held)
        && unit.requireLine(m_table, m_key, code, found, old.client, old.product, held)) {
        value = make(old);
        if (!value.bound)
            unit.fail(value.error);
        else if (!value.refusal.isEmpty())
            unit.inform(value.refusal);
    }
    const std::optional<QVariant> &bound = value.bound;
    // A text the column cannot hold is told in the program's words before
    // the engine would refuse it; so is a record the new value names that
    // another workstation has deleted (looked for once the postings are
    // made, just before the line is written).
    if (unit.ok())
        unit.checkTexts(m_table, {sColName}, {*bound});

    // The column name is one of the table's own (checked by the callers),
    // never the caller's text as such. A discount made with the value (one
    // turned with the line) is written in the same statement; the amount
    // carries it into the balance.
    const bool withDiscount = value.discount && sColName != u"합계금액"_s;
    if (unit.ok() && postColumn(sColName, *bound, old, unit) && unit.requireReferences({sColName}, {*bound})
        && unit.run(u"UPDATE "_s + m_table + u" SET 최종수정일 = ?, "_s + sColName + u" = ?"_s
                        + (withDiscount ? u", 할인금액 = ?"_s : QString()) + u" WHERE "_s + m_key + u" = ?"_s,
                    withDiscount ? QVariantList{RecordIO::NowStamp(), *bound, value.discount->toVariant(), code}
                                 : QVariantList{RecordIO::NowStamp(), *bound, code})) {
        WriteUnit::lineWritten(m_table, code, sColName, *bound);
        if (withDiscount)
            WriteUnit::lineWritten(m_table, code, u"할인금액"_s, value.discount->toVariant());
        if (settle && !settle(unit, *bound))
            unit.failReported();
    }
    if (!unit.finish())
        return false;
    if (written)
        *written = value;
    return true;
}

bool LineTable::Delete(int code, const std::function<bool(WriteUnit &)> &settle) const
{
    if (code < 1) {
        MsgWarn(BadCodeText());
        return false;
    }
    WriteUnit unit(g_cnMain, kDeleteFailed);
    Stored line;
    bool found = false;
    // Read under the lock: another workstation may have changed the line
    // since the user chose it.
    std::optional<bool> held;
    if (readStored(code, line, found, unit, &held))
        unit.requireLine(m_table, m_key, code, found, line.client, line.product, held);

    if (unit.ok()) {
        const bool settled = !settle || settle(unit);
        if (!settled)
            unit.failReported();
        settled && Ledger::PostBalance(line.client, Money().minus(line.total), unit)
            && Ledger::PostStock(line.product, -m_stockSign * line.quantity, unit)
            && Ledger::PostPoint(line.client, -qint64(line.point), unit)
            && unit.changeOne(u"DELETE FROM "_s + m_table + u" WHERE "_s + m_key + u" = ?"_s, {code},
                              [&unit, code, this] { unit.warn(NotFoundText(code)); });
    }
    return unit.finish();
}
