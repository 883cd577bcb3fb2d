/*
 * Shared routines the record classes use to delete, number, save and read their rows on g_cnMain.
 * DeleteRecordRow and SaveCodedRow run inside a WriteUnit and return its finish() result, and the
 * unit tells the user of any failure. LoadRow and the lookups read through a recordset, close it,
 * and only then report read errors. SaveCodedRow draws its new code with NextCode inside the same
 * unit as its insert.
 */
#include "records/modRecordIO.h"
#include "records/writeunit/DbTransaction.h"

#include "records/writeunit/WriteUnit.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/Connections.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace RecordIO {

bool DeleteRecordRow(const QString &table, const QString &keyColumn, int code, const QString &referredText)
{
    WriteUnit unit(g_cnMain, u"자료를 삭제하는 중 오류가 발생했습니다."_s);
    QSqlQuery q(g_cnMain);
    ErrInfo err;
    if (!unit.ok()) {
        // Told when the unit ends.
    } else if (!ExecSql(g_cnMain, u"DELETE FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {code}, &err, &q)) {
        // A foreign-key refusal means other rows still refer to this one, so the user gets
        // referredText rather than an error box.
        if (IsForeignKeyError(q.lastError()))
            unit.inform(referredText);
        else
            unit.fail(err);
    } else if (q.numRowsAffected() < 1) {
        unit.warn(u"코드["_s + QString::number(code) + u"]에 해당하는 자료를 삭제 할 수 없습니다."_s);
    }
    q.finish();
    return unit.finish();
}

int NextCode(const QString &table, const QString &keyColumn)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT MAX("_s + keyColumn + u") FROM "_s + table))
        return -1;
    const QVariant top = rs->value(0);
    CloseAdoObject(rs);
    // With a highest code of 7 the result is 8. An empty table gives MAX as Null, so the result is
    // 1.
    return top.isNull() ? 1 : top.toInt() + 1;
}

bool MayRewrite(bool bNew, int code, const QString &defaultRowText, const QString &codeError)
{
    if (bNew)
        return true;
    if (code == 0) {
        MsgInfo(defaultRowText);
        return false;
    }
    if (code == -1) {
        MsgWarn(codeError);
        return false;
    }
    return true;
}

bool SaveCodedRow(bool bNew, int &code, const QString &table, const QString &keyColumn,
                  const QString &registeredColumn, const QString &codeError, const QStringList &columns,
                  const QVariantList &values)
{
    WriteUnit unit(g_cnMain, u"자료를 저장하는 중 오류가 발생했습니다."_s);
    unit.checkTexts(table, columns, values);
    // code is an out parameter: a new record's drawn code is written back to the caller only when
    // NextCode succeeded.
    if (bNew && unit.ok()) {
        const int drawn = NextCode(table, keyColumn);
        if (drawn == -1)
            unit.warn(codeError);
        else
            code = drawn;
    }
    // Table and column names are the program's own constants.
    if (bNew) {
        // For columns {A, B} this builds "INSERT INTO t (key, reg, A, B) VALUES (?, ?, ?, ?)",
        // bound to code, today's stamp, then the values.
        unit.run(u"INSERT INTO "_s + table + u" ("_s + keyColumn + u", "_s + registeredColumn + u", "_s
                     + columns.join(u", "_s) + u") VALUES (?, ?"_s + u", ?"_s.repeated(columns.size()) + u')',
                 QVariantList{code, TodayStamp()} + values);
    } else {
        // For columns {A, B} this builds "UPDATE t SET A = ?, B = ? WHERE key = ?", bound to the
        // values followed by code.
        unit.changeOne(u"UPDATE "_s + table + u" SET "_s + columns.join(u" = ?, "_s) + u" = ? WHERE "_s + keyColumn
                           + u" = ?"_s,
                       values + QVariantList{code}, [&unit] { unit.fail(NoCurrentRecord()); });
    }
    return unit.finish();
}

bool LoadRow(const QString &sql, const QVariantList &params, const std::function<void(RowReader &)> &read)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, sql, params))
        return false;
    if (rs->eof()) {
        CloseAdoObject(rs);
        return false;
    }
    // read runs only when a row exists. The RowReader's error is checked only after the recordset
    // is closed.
    RowReader row(*rs);
    read(row);
    CloseAdoObject(rs);
    if (!row.ok()) {
        // Inside a write unit the read fails the unit, which tells it.
        if (!DbTransaction::failRead(g_cnMain, row.error()))
            MsgError(kReadFailedText, row.error());
        return false;
    }
    return true;
}

namespace {

// nullIsText decides whether a Null value is an unexpected error or the empty text. value stays an
// invalid QVariant unless a row is found.
bool lookup(const QString &sql, int code, const QString &procedure, const QString &module, bool nullIsText,
            QVariant &value)
{
    value = QVariant();
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, sql, {code}))
        return false;
    bool found = false;
    if (!rs->eof()) {
        const QVariant v = rs->value(0);
        if (v.isNull() && !nullIsText) {
            ShowUnexpectedError(InvalidUseOfNull(), procedure, module, u"Class Module"_s);
        } else {
            value = v.isNull() ? QVariant(QString()) : v;
            found = true;
        }
    }
    CloseAdoObject(rs);
    return found;
}

}

bool LookupValue(const QString &sql, int code, const QString &procedure, const QString &module,
                 QVariant &value)
{
    return lookup(sql, code, procedure, module, false, value);
}

bool LookupText(const QString &sql, int code, const QString &procedure, const QString &module, QString &text)
{
    QVariant value;
    const bool found = lookup(sql, code, procedure, module, true, value);
    // Without a row, text becomes a null QString.
    text = found ? value.toString() : QString();
    return found;
}

}
