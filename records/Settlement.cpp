/*
 * Saves, deletes and moves receipt and payment rows while keeping each party's balance and points
 * in step. Table names one side's table and columns; Receipts and Payments are the two fixed
 * descriptions, and Side picks one. Each operation opens one WriteUnit on g_cnMain, reads the
 * stored row there with readStored, posts through Ledger::PostPoint and PostBalance, then writes
 * the row. Steps are chained with && or unit.ok(), so the first failure skips the rest, and
 * unit.finish() gives the result. A row's sum is amount plus discount: a written row takes it off
 * the party's balance, and removing the row gives it back.
 */
#include "records/Settlement.h"

#include "records/Connections.h"
#include "records/LedgerPosting.h"
#include "records/ProgramOptions.h"
#include "records/RowReader.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modRecordIO.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kDeleteFailed = u"자료를 삭제하는 중 오류가 발생했습니다."_s;

// The stored row as the postings see it.
struct Stored {
    int client = 0;
    int type = 0;
    std::optional<Money> sum;   // nullopt: past the currency's range
    int points = 0;
};

bool readStored(const Settlement::Table &t, int code, Stored &row, bool &found, WriteUnit &unit)
{
    // Payments name no points column, so points are read only when the table has one and are 0
    // otherwise.
    QStringList columns = {t.client, t.type, t.amount, t.discount};
    if (!t.points.isEmpty())
        columns << t.points;
    return unit.readRow(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + t.table + u" WHERE "_s + t.key + u" = ?"_s,
                        code, found, [&](RowReader &reader) {
                            row.client = reader.integer(t.client);
                            row.type = reader.integer(t.type);
                            // Amount 50000 with discount 1000 gives a sum of 51000.
                            row.sum = reader.money(t.amount).plus(reader.money(t.discount));
                            row.points = t.points.isEmpty() ? 0 : reader.integer(t.points);
                        });
}

std::optional<Money> negated(std::optional<Money> m)
{
    // Zero minus m; a sum past the range stays nullopt and is passed on to PostBalance as such.
    return m ? Money().minus(*m) : std::nullopt;
}

} // namespace

const Settlement::Table &Settlement::Receipts()
{
    static const Table table{
        .table = u"수금"_s,
        .key = u"수금코드"_s,
        .date = u"수금일자"_s,
        .registered = u"수금등록일자"_s,
        .columns = {u"수금일자"_s, u"고객코드"_s, u"수금구분"_s, u"수금액"_s, u"할인금액"_s, u"수수료"_s, u"카드코드"_s,
                    u"매출코드"_s, u"사용포인트"_s, u"메모"_s},
        .client = u"고객코드"_s,
        .type = u"수금구분"_s,
        .amount = u"수금액"_s,
        .discount = u"할인금액"_s,
        .points = u"사용포인트"_s,
        .saleLine = u"매출코드"_s,
        .badCode = u"수금코드 정의 오류입니다."_s,
    };
    return table;
}

const Settlement::Table &Settlement::Payments()
{
    static const Table table{
        .table = u"지불"_s,
        .key = u"지불코드"_s,
        .date = u"지불일자"_s,
        .registered = u"자료등록일자"_s,
        .columns = {u"지불일자"_s, u"고객코드"_s, u"지불구분"_s, u"지불액"_s, u"할인금액"_s, u"카드코드"_s, u"메모"_s},
        .client = u"고객코드"_s,
        .type = u"지불구분"_s,
        .amount = u"지불액"_s,
        .discount = u"할인금액"_s,
        .points = QString(),
        .saleLine = QString(),
        .badCode = u"지불코드 정의 오류입니다."_s,
    };
    return table;
}

const Settlement::Table &Settlement::Side(bool payments)
{
    return payments ? Payments() : Receipts();
}

QString Settlement::notFoundText(const Table &t, int code)
{
    return RecordIO::NotFoundText(t.key, code);
}

bool Settlement::save(const Table &t, bool bNew, int &code, const std::function<Values()> &current,
                      const std::function<void(int storedType)> &kindChanged,
                      const std::function<QVariantList()> &values,
                      const std::function<void(WriteUnit &, int code)> &check)
{
    // A new row is saved with code -1, which is what check receives; the real key is set only
    // after finish.
    if (bNew)
        code = -1;
    WriteUnit unit(g_cnMain, kSaveFailed);
    // check runs only while the unit is still good, before any values are read.
    if (check && unit.ok())
        check(unit, code);
    Values now = current();
    // What to take off the party: the sum off the balance, the points off
    // the points.
    std::optional<Money> balanceChange = now.amount.plus(now.discount);
    qint64 pointChange = now.points;
    if (!bNew) {
        // Against the row as the database holds it now, not as Find loaded it.
        Stored stored;
        bool found = false;
        // A read that succeeds without finding the row fails the unit; a row deleted elsewhere is
        // never re-inserted by an update.
        if (readStored(t, code, stored, found, unit) && !found)
            unit.fail(RecordIO::NoCurrentRecord());
        if (unit.ok() && stored.type != now.type) {
            // The caller is told the stored type; values are then read again, so the postings
            // follow what the caller now holds.
            kindChanged(stored.type);
            now = current();
            balanceChange = now.amount.plus(now.discount);
            pointChange = now.points;
        }
        // A new party: the stored row goes back in full to its old party, and the full new values
        // are posted to the new one below.
        if (unit.ok() && stored.client != now.client) {
            // Give the stored row back to its party first.
            Ledger::PostPoint(stored.client, stored.points, unit) && Ledger::PostBalance(stored.client, stored.sum, unit);
        } else if (unit.ok()) {
            // Same party: only the difference is posted. Stored sum 51000 with 100 points, now
            // 60000 with 150 points: balanceChange is 9000 and pointChange 50. If either sum is
            // past the range, the change is nullopt.
            balanceChange = balanceChange && stored.sum ? balanceChange->minus(*stored.sum) : std::nullopt;
            pointChange -= stored.points;
        }
    }

    // The texts as they will be written.
    if (unit.ok())
        unit.checkTexts(t.table, t.columns, values());

    // The customer and card the row names, which another workstation may
    // have deleted meanwhile, are there when it is written.
    QVariant newCode;
    // Points are posted before the balance, each with its sign reversed, so a positive sum lowers
    // the party's balance.
    const bool written = Ledger::PostPoint(now.client, -pointChange, unit)
                         && Ledger::PostBalance(now.client, negated(balanceChange), unit)
                         && unit.requireReferences(t.columns, values());
    if (written && bNew) {
        // Three stamp columns come first, then the table's columns: 3 + 10 placeholders for
        // receipts. The new key comes back in newCode.
        unit.run(u"INSERT INTO "_s + t.table + u" ("_s + t.registered + u", 등록자리, 최종수정일, "_s + t.columns.join(u", "_s)
                     + u") VALUES (?, ?, ?"_s + u", ?"_s.repeated(t.columns.size()) + u')',
                 QVariantList{RecordIO::TodayStamp(), g_sTerminalNo, RecordIO::NowStamp()} + values(), nullptr, &newCode);
    } else if (written) {
        // Joining with " = ?, " and closing with " = ?" gives a = ?, b = ?, ... for each column,
        // with the key bound last.
        unit.changeOne(u"UPDATE "_s + t.table + u" SET 최종수정일 = ?, "_s + t.columns.join(u" = ?, "_s) + u" = ? WHERE "_s
                           + t.key + u" = ?"_s,
                       QVariantList{RecordIO::NowStamp()} + values() + QVariantList{code},
                       [&unit] { unit.fail(RecordIO::NoCurrentRecord()); });
    }
    if (!unit.finish())
        return false;
    // The new key is taken only after finish succeeds; a failed new save leaves code at -1.
    if (bNew)
        code = newCode.toInt();
    return true;
}

bool Settlement::remove(const Table &t, int code)
{
    // Codes below 1 are refused before any unit is opened.
    if (code < 1) {
        MsgWarn(t.badCode);
        return false;
    }
    WriteUnit unit(g_cnMain, kDeleteFailed);
    Stored stored;
    bool found = false;
    if (readStored(t, code, stored, found, unit) && !found)
        unit.warn(notFoundText(t, code));
    // The balance is given back before the points.
    Ledger::PostBalance(stored.client, stored.sum, unit) && Ledger::PostPoint(stored.client, stored.points, unit)
        && unit.changeOne(u"DELETE FROM "_s + t.table + u" WHERE "_s + t.key + u" = ?"_s, {code},
                          [&] { unit.warn(notFoundText(t, code)); });
    return unit.finish();
}

bool Settlement::moveToParty(const Table &t, int code, int party)
{
    WriteUnit unit(g_cnMain, kSaveFailed);
    Stored stored;
    bool found = false;
    if (readStored(t, code, stored, found, unit) && !found)
        unit.warn(notFoundText(t, code));
    // As a save that changes the party: the stored party first, points
    // before the balance.
    unit.ok() && stored.client != party
        && Ledger::PostPoint(stored.client, stored.points, unit) && Ledger::PostBalance(stored.client, stored.sum, unit)
        && Ledger::PostPoint(party, -qint64(stored.points), unit)
        && Ledger::PostBalance(party, negated(stored.sum), unit) && unit.requireReferences({t.client}, {party})
        && unit.changeOne(u"UPDATE "_s + t.table + u" SET 최종수정일 = ?, "_s + t.client + u" = ? WHERE "_s + t.key
                              + u" = ?"_s,
                          {RecordIO::NowStamp(), party, code}, [&] { unit.warn(notFoundText(t, code)); });
    // When party already owns the row, the chain stops before any posting or update.
    return unit.finish();
}
