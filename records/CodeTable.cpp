/*
 * Writes the short code tables described by a CodeTableDef on the main connection. NewCode asks
 * RecordIO for the next code. Insert and Rename first check the name with RecordText, then hand
 * one bound statement to writeOne, which runs it in its own unit. Delete opens its own unit,
 * refuses the row the position option points to, deletes, and commits only when a row went. Table
 * and column names are spliced into the text from the definition; only codes and names are bound.
 */
#include "records/CodeTable.h"

#include "records/Connections.h"
#include "records/writeunit/DbTransaction.h"
#include "records/RecordText.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Runs one statement in its own unit; the rows it wrote, -1 on an error.
int writeOne(const QString &sql, const QVariantList &params, ErrInfo &err)
{
    // When the unit cannot begin, the statement is never run and err takes the unit's error.
    DbTransaction unit(g_cnMain);
    if (!unit.begun()) {
        err = unit.error();
        return -1;
    }
    QSqlQuery q(g_cnMain);
    if (!ExecSql(g_cnMain, sql, params, &err, &q))
        return -1;
    // The count is read before finish() releases the query. Zero is returned as it is, so renaming
    // a code that has no row gives 0 rather than -1.
    const int rows = q.numRowsAffected();
    q.finish();
    if (!unit.commit()) {
        err = unit.error();
        return -1;
    }
    return rows;
}

}

const CodeTableDef &SaleTypeTable()
{
    static const CodeTableDef def{u"매출구분"_s, u"구분코드"_s, u"구분명"_s, u"구분색"_s, u"기본판매구분"_s};
    return def;
}

const CodeTableDef &ClientLevelTable()
{
    static const CodeTableDef def{u"고객등급"_s, u"등급코드"_s, u"등급명"_s, QString(), QString()};
    return def;
}

int CodeTable::NewCode() const
{
    return RecordIO::NextCode(m_def.table, m_def.codeColumn);
}

int CodeTable::Insert(int code, const QString &name, ErrInfo &err) const
{
    // A refused name stops the write before any unit is opened; the refusal becomes err and the
    // result is -1.
    if (const auto refusal = RecordText::Refusal(m_def.table, m_def.nameColumn, name)) {
        err = *refusal;
        return -1;
    }
    // A table without a colour column, such as the customer levels, gets only code and name;
    // otherwise the new row's colour starts at 0.
    if (m_def.colourColumn.isEmpty())
        return writeOne(u"INSERT INTO "_s + m_def.table + u" ("_s + m_def.codeColumn + u", "_s + m_def.nameColumn
                            + u") VALUES (?, ?)"_s,
                        {code, name}, err);
    return writeOne(u"INSERT INTO "_s + m_def.table + u" ("_s + m_def.codeColumn + u", "_s + m_def.nameColumn + u", "_s
                        + m_def.colourColumn + u") VALUES (?, ?, 0)"_s,
                    {code, name}, err);
}

int CodeTable::Rename(int code, const QString &name, ErrInfo &err) const
{
    if (const auto refusal = RecordText::Refusal(m_def.table, m_def.nameColumn, name)) {
        err = *refusal;
        return -1;
    }
    return writeOne(u"UPDATE "_s + m_def.table + u" SET "_s + m_def.nameColumn + u" = ? WHERE "_s + m_def.codeColumn
                        + u" = ?"_s,
                    {name, code}, err);
}

CodeTable::DeleteOutcome CodeTable::Delete(int code, ErrInfo &err) const
{
    DbTransaction unit(g_cnMain);
    if (!unit.begun()) {
        err = unit.error();
        return DeleteOutcome::Failed;
    }
    if (!m_def.positionOption.isEmpty()) {
        // The option holds a list position; the category at that position
        // is the one with as many smaller codes before it.
        QVariant option, position;
        bool found = false, counted = false;
        if (!RecordIO::QuietScalar(g_cnMain, u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {m_def.positionOption},
                                   option, found, err)
            || !RecordIO::QuietScalar(g_cnMain, u"SELECT COUNT(*) FROM "_s + m_def.table + u" WHERE "_s + m_def.codeColumn + u" < ?"_s, {code},
                                      position, counted, err))
            return DeleteOutcome::Failed;
        // Worked example: the option holds '2' and the codes are 1, 3 and 7. Deleting 7 counts two
        // smaller codes, so its position is 2 and it is refused. A missing or non-numeric option
        // reads as 0, which protects the lowest code.
        const int defaultPosition = found ? option.toString().trimmed().toInt() : 0;
        if (defaultPosition == position.toInt())
            return DeleteOutcome::DefaultSaleType;
    }
    QSqlQuery q(g_cnMain);
    if (!ExecSql(g_cnMain, u"DELETE FROM "_s + m_def.table + u" WHERE "_s + m_def.codeColumn + u" = ?"_s, {code}, &err,
                 &q)) {
        // A foreign-key error means other rows still refer to the code, so the outcome is InUse.
        // Any other error is Failed, with err set by ExecSql.
        const bool referred = IsForeignKeyError(q.lastError());
        q.finish();
        return referred ? DeleteOutcome::InUse : DeleteOutcome::Failed;
    }
    const int rows = q.numRowsAffected();
    q.finish();
    // No matching row: the unit is left uncommitted and NoRow is returned.
    if (rows < 1)
        return DeleteOutcome::NoRow;
    if (!unit.commit()) {
        err = unit.error();
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}
