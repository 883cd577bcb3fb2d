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
// kept in the unit and shown once it has let go of the lock.
bool LineTable::readStored(int code, Stored &line, bool &found, WriteUnit &unit) const
{
    // Table and column names are the program's own constants.
    const QString sql = u"SELECT 고객코드, 상품코드, 수량, 합계금액"_s + (m_points ? u", 포인트"_s : QString())
                        + u" FROM "_s + m_table + u" WHERE "_s + m_key + u" = ?"_s;
    return unit.readRow(sql, code, found, [&line, this](RowReader &row) {
        line.client = row.integer(u"고객코드"_s);
        line.product = row.integer(u"상품코드"_s);
        line.quantity = row.real(u"수량"_s);
        line.total = row.money(u"합계금액"_s);
        line.point = m_points ? row.integer(u"포인트"_s) : 0;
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
    ErrInfo valueError;
    std::optional<QVariant> bound;
    const auto kind = m_columns.constFind(sColName);
    if (kind == m_columns.constEnd()) {
        valueError = ColumnValue::NoSuchColumn();
    } else if (sColName == u"합계금액"_s) {
        if (const auto d = ColumnValue::NumberOf(vNewValue)) {
            const double whole = RoundNum(*d, 0);
            if (const std::optional<Money> total = Money::fromDouble(whole)) {
                vNewValue = whole;
                bound = total->toVariant();
            } else {
                valueError = kErrOverflow;
            }
        } else {
            valueError = RecordIO::TypeMismatch();
        }
    } else {
        bound = ColumnValue::Convert(*kind, vNewValue, valueError);
    }
    return writeColumn(code, sColName, bound, valueError, settle);
}

std::optional<Money> LineTable::LineAmount(double quantity, double price, Money discount)
{
    const std::optional<Money> gross = Money::fromDouble(quantity * price);
    const std::optional<Money> net = gross ? gross->minus(discount) : std::nullopt;
    if (!net)
        return std::nullopt;
    return Money::fromDouble(RoundNum(net->toDouble(), 0));
}

QString LineTable::DiscountRefusal(double quantity, double price, Money discount)
{
    const std::optional<Money> gross = Money::fromDouble(quantity * price);
    if (!gross)
        return QString();   // the range refuses it
    const bool past = *gross >= Money() ? discount > *gross : discount < *gross;
    return past ? u"할인금액은 금액(수량 × 단가)보다 클 수 없습니다."_s : QString();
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

bool LineTable::EditAmount(int code, double quantity, double price, Money discount, Money &total) const
{
    if (code == -1) {
        MsgWarn(BadCodeText());
        return false;
    }
    // The amount is made of the figures given: for a row, those it shows.
    // The stored line holds them when the amount is written, or the row is
    // older than its line and nothing is (WriteUnit::requireLine).
    std::optional<ShownLine> made = ShownLineScope::shownNow(m_table, code);
    if (made) {
        for (ShownFigure &figure : made->figures) {
            if (figure.column == u"수량"_s)
                figure.value = quantity;
            else if (figure.column == u"단가"_s)
                figure.value = price;
            else if (figure.column == u"할인금액"_s)
                figure.value = discount.toDouble();
        }
    }
    ShownLineScope figures(made);
    const std::optional<Money> amount = LineAmount(quantity, price, discount);
    if (const QString refusal = amount ? DiscountRefusal(quantity, price, discount) : QString(); !refusal.isEmpty()) {
        // Refused inside the action's unit: nothing of the action lands.
        WriteUnit unit(g_cnMain, kEditFailed);
        unit.inform(refusal);
        return unit.finish();
    }
    std::optional<QVariant> bound;
    if (amount)
        bound = amount->toVariant();
    if (!writeColumn(code, u"합계금액"_s, bound, kErrOverflow))
        return false;
    total = *amount;
    return true;
}

bool LineTable::writeColumn(int code, const QString &sColName, const std::optional<QVariant> &bound,
                            const ErrInfo &valueError, const Settle &settle) const
{
    WriteUnit unit(g_cnMain, kEditFailed);
    Stored old;
    bool found = false;
    // The line is still the one the row that edits it shows.
    if (readStored(code, old, found, unit) && unit.requireLine(m_table, m_key, code, found, old.client, old.product)
        && !bound)
        unit.fail(valueError);
    // A text the column cannot hold is told in the program's words before
    // the engine would refuse it; so is a record the new value names that
    // another workstation has deleted (looked for once the postings are
    // made, just before the line is written).
    if (unit.ok())
        unit.checkTexts(m_table, {sColName}, {*bound});

    // The column name is one of the table's own (checked by the callers),
    // never the caller's text as such.
    if (unit.ok() && postColumn(sColName, *bound, old, unit) && unit.requireReferences({sColName}, {*bound})
        && unit.run(u"UPDATE "_s + m_table + u" SET 최종수정일 = ?, "_s + sColName + u" = ? WHERE "_s + m_key
                        + u" = ?"_s,
                    {RecordIO::NowStamp(), *bound, code})) {
        WriteUnit::lineWritten(m_table, code, sColName, *bound);
        if (settle && !settle(unit, *bound))
            unit.failReported();
    }
    return unit.finish();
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
    if (readStored(code, line, found, unit))
        unit.requireLine(m_table, m_key, code, found, line.client, line.product);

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
