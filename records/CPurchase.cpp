/*
 * Carries out the writes of a purchase line: AddPurchase builds its insert in its own write unit,
 * while the column edits, amount edits and deletes pass straight to the purchase LineTable's
 * routines.
 */
#include "records/CPurchase.h"

#include "records/Connections.h"
#include "records/LineTable.h"
#include "records/Money.h"
#include "records/ProgramOptions.h"
#include "records/writeunit/WriteUnit.h"
#include "records/modRecordIO.h"

using namespace Qt::StringLiterals;

bool CPurchase::AddPurchase(int clientCode, const QString &date, int &code)
{
    const LineTable &lines = LineTable::Purchases();
    WriteUnit unit(g_cnMain, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    // The && runs the supplier reference check only when the date text fits its column.
    unit.checkTexts(lines.table(), {lines.dateColumn()}, {RecordIO::NotNull(date)})
        && unit.requireReferences({u"고객코드"_s}, {clientCode});
    QVariant newCode;
    unit.run(u"INSERT INTO "_s + lines.table() + u" (자료등록일자, 등록자리, 최종수정일, "_s + lines.dateColumn()
                 + u", 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 메모) VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?, ?, '')"_s,
             {RecordIO::TodayStamp(), g_sTerminalNo, RecordIO::NowStamp(), RecordIO::NotNull(date), clientCode,
              Money().toVariant(), Money().toVariant()},
             nullptr, &newCode);
    if (!unit.finish())
        return false;
    // newCode is read only after finish succeeds, so the caller's code stays as it was on any
    // failure.
    code = newCode.toInt();
    return true;
}

bool CPurchase::EditCol(int code, const QString &sColName, QVariant &vNewValue)
{
    return LineTable::Purchases().EditCol(code, sColName, vNewValue);
}

bool CPurchase::EditAmount(int code, double quantity, double price, Money &total, Money *discount)
{
    return LineTable::Purchases().EditAmount(code, quantity, price, total, discount);
}

bool CPurchase::DeletePurchase(int code)
{
    return LineTable::Purchases().Delete(code);
}
