/*
 * Fills a report scratch table inside one transaction on the report connection. begin checks that
 * the table has its template's shape, clears it and builds a positional INSERT. insert and exec
 * then run statements in that unit, and commit ends it. Nothing runs before begin. After a
 * failure, every later call returns false.
 */
#include "reports/data/ReportWorkTable.h"

#include "records/modAdoDB.h"
#include "records/modReportDB.h"
#include "records/modSchema.h"
#include "shell/Globals.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

ReportWorkTable::ReportWorkTable(const QString &table, const QString &formName)
    : m_table(table), m_formName(formName)
{
}

ReportWorkTable::~ReportWorkTable() = default;

bool ReportWorkTable::ensureTable(const QString &table, ErrInfo *err)
{
    // With no report connection open there is nothing to check, and success is reported.
    if (!g_cnReport.isOpen())
        return true;
    const QStringList wanted = Schema::reportTemplateShape().value(table);
    if (g_cnReport.tables().contains(table)) {
        QStringList present;
        const QSqlRecord record = g_cnReport.record(table);
        for (int i = 0; i < record.count(); ++i)
            present << record.fieldName(i);
        // An empty wanted shape means no template lists the table, so whatever columns it has are
        // kept.
        if (wanted.isEmpty() || present == wanted)
            return true;
        // A table of an older template: it holds nothing but scratch rows.
        if (!ExecSql(g_cnReport, u"DROP TABLE "_s + table, {}, err))
            return false;
    }
    // Recreates the table from whichever template statements contain " table (" with this table's
    // name.
    for (const QString &sql : Schema::reportTemplateStatements()) {
        if (!sql.contains(u" "_s + table + u" ("_s))
            continue;
        if (!ExecSql(g_cnReport, sql, {}, err))
            return false;
    }
    return true;
}

bool ReportWorkTable::begin()
{
    m_unit = std::make_unique<DbTransaction>(g_cnReport);
    if (!m_unit->begun())
        return fail(m_unit->error());
    ErrInfo err;
    if (!ensureTable(m_table, &err))
        return fail(err);
    // Joins this unit, so the old rows come back when the fill fails.
    if (!ClearTable(m_table)) {
        // A failed clear rolls back and marks the failure without the error box that fail would
        // show.
        m_failed = true;
        m_unit->rollback();
        return false;
    }
    // One '?' per column of the table as it now stands, so insert's values must follow the column
    // order. Example: 3 columns give "INSERT INTO t VALUES (?, ?, ?)".
    const int columns = g_cnReport.record(m_table).count();
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks << u"?"_s;
    m_insert = u"INSERT INTO "_s + m_table + u" VALUES ("_s + marks.join(u", "_s) + u')';
    return true;
}

bool ReportWorkTable::insert(const QVariantList &values)
{
    return exec(m_insert, values);
}

bool ReportWorkTable::exec(const QString &sql, const QVariantList &params)
{
    if (m_failed || !m_unit)
        return false;
    ErrInfo err;
    if (!ExecPrepared(g_cnReport, sql, params, &err))
        return fail(err);
    return true;
}

bool ReportWorkTable::commit()
{
    if (m_failed || !m_unit)
        return false;
    if (!m_unit->commit())
        return fail(m_unit->error());
    return true;
}

bool ReportWorkTable::fail(const ErrInfo &err)
{
    // A second failure neither rolls back again nor shows a second error box.
    if (m_failed)
        return false;
    m_failed = true;
    if (m_unit)
        m_unit->rollback();
    ShowUnexpectedError(err, u"CreateReport"_s, m_formName, u"Form"_s);
    return false;
}
