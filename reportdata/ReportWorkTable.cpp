/*
 * Fills one report work table inside one transaction. begin opens the unit, clears the table and
 * learns its columns. Rows gather as QVariants (insert, addRow) or as typed cells (put..., endRow)
 * and are written as multi-row INSERTs of up to 999 bound values. commit writes what is left and
 * commits. The first failure goes through fail, which rolls back and shows it once; after it,
 * every call returns false.
 */
#include "reportdata/ReportWorkTable.h"

#include "records/modAdoDB.h"
#include "reportdata/ReportTextPool.h"
#include "records/modReportDB.h"
#include "records/modSchema.h"
#include "records/writeunit/StatementLease.h"
#include "records/Connections.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

ReportWorkTable::ReportWorkTable(const QString &table, const QString &formName)
    : m_table(table), m_formName(formName)
{
}

ReportWorkTable::~ReportWorkTable() = default;

bool ReportWorkTable::ensureTable(const QString &table, ErrInfo *err)
{
    // A closed report database is not an error here: there is nothing to check.
    if (!g_cnReport.isOpen())
        return true;
    const QStringList wanted = Schema::reportTemplateShape().value(table);
    if (g_cnReport.tables().contains(table)) {
        // Its columns and which of them refuse a Null, as the template's.
        const QStringList present = Schema::tableShape(g_cnReport).value(table);
        // An empty template shape means the template does not describe this table, so an existing
        // one is kept.
        if (wanted.isEmpty() || present == wanted)
            return true;
        // A table of an older template: it holds nothing but scratch rows.
        if (!ExecSql(g_cnReport, u"DROP TABLE "_s + table, {}, err))
            return false;
    }
    for (const QString &sql : Schema::reportTemplateStatements()) {
        // Only template statements containing " <table> (" are run for this table.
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
        // Marks the fill failed and rolls back without going through fail, so no error box is
        // shown from here.
        m_failed = true;
        m_unit->rollback();
        return false;
    }
    // The column names as the connection reports them; insert gathers rows against this list.
    const QSqlRecord record = g_cnReport.record(m_table);
    m_tableColumns.clear();
    for (int i = 0; i < record.count(); ++i)
        m_tableColumns << record.fieldName(i);
    return true;
}

bool ReportWorkTable::insert(const QVariantList &values)
{
    // The first insert switches the gathering to every column; setRowColumns clears the flag
    // again, so an insert after addRow rows starts a new batch.
    if (!m_wholeRows) {
        setRowColumns(m_tableColumns);
        m_wholeRows = true;
    }
    Q_ASSERT(values.size() == m_rowWidth);
    m_rows.append(values);
    // Writes only once a full statement is gathered: 10 columns give 99 rows, 990 values.
    if (m_rows.size() < m_rowsPerStatement * m_rowWidth)
        return !m_failed;
    return writeRows();
}

bool ReportWorkTable::exec(const QString &sql, const QVariantList &params)
{
    // The rows gathered so far land first: the statement may work on them.
    if (!writeRows())
        return false;
    if (m_failed || !m_unit)
        return false;
    ErrInfo err;
    if (!ExecPrepared(g_cnReport, sql, params, &err))
        return fail(err);
    return true;
}

namespace {

// Stays under the smallest bound-value limit SQLite has been built with.
constexpr qsizetype kValuesPerStatement = 999;

// Width 2 and 3 rows give "INSERT INTO t (a, b) VALUES (?, ?), (?, ?), (?, ?)".
QString multiRowInsert(const QString &table, const QString &columns, qsizetype width, qsizetype rows)
{
    QString row = u"("_s;
    for (qsizetype i = 0; i < width; ++i)
        row += i ? u", ?"_s : u"?"_s;
    row += u')';
    QString sql = u"INSERT INTO "_s + table + u" ("_s + columns + u") VALUES "_s;
    sql.reserve(sql.size() + rows * (row.size() + 2));
    for (qsizetype i = 0; i < rows; ++i) {
        if (i)
            sql += u", "_s;
        sql += row;
    }
    return sql;
}

}

void ReportWorkTable::setRowColumns(const QStringList &columns)
{
    // Rows gathered for other columns land first.
    writeRows();
    m_wholeRows = false;
    m_rowColumns = columns.join(u", "_s);
    m_rowWidth = columns.size();
    // Keeps width x rows at or under 999: 10 columns give 99 rows, and a row wider than 999 still
    // gets 1. The inner max avoids a division by zero.
    m_rowsPerStatement = std::max<qsizetype>(1, kValuesPerStatement / std::max<qsizetype>(1, m_rowWidth));
    // Built once and reused for every full batch; a partial batch builds its own.
    m_fullInsert = multiRowInsert(m_table, m_rowColumns, m_rowWidth, m_rowsPerStatement);
    m_rows.clear();
    m_rows.reserve(m_rowsPerStatement * m_rowWidth);
    m_cells.clear();
    m_cells.reserve(m_rowsPerStatement * m_rowWidth);
}

void ReportWorkTable::putWhole(qint64 value)
{
    m_cells.push_back(EngineRowWriter::Cell::ofWhole(value));
}

void ReportWorkTable::putNumber(double value)
{
    m_cells.push_back(EngineRowWriter::Cell::ofNumber(value));
}

void ReportWorkTable::putMoney(Money value)
{
    // Bound as the money type gives it: whole ten-thousandths.
    putWhole(value.toVariant().toLongLong());
}

void ReportWorkTable::putText(QByteArrayView utf8)
{
    m_cells.push_back(EngineRowWriter::Cell::ofText(utf8));
}

void ReportWorkTable::putTexts(const ReportTextPool &pool, std::initializer_list<int> ids)
{
    for (int id : ids)
        putText(pool.utf8(id));
}

void ReportWorkTable::putNumbers(std::initializer_list<double> values)
{
    for (double value : values)
        putNumber(value);
}

bool ReportWorkTable::endRow()
{
    // Typed cells and QVariant rows must not be mixed in one batch, and endRow must close a
    // complete row.
    Q_ASSERT(m_rows.isEmpty() && qsizetype(m_cells.size()) % m_rowWidth == 0);
    if (qsizetype(m_cells.size()) < m_rowsPerStatement * m_rowWidth)
        return !m_failed;
    return writeRows();
}

bool ReportWorkTable::addRow(std::initializer_list<QVariant> values)
{
    Q_ASSERT(qsizetype(values.size()) == m_rowWidth);
    for (const QVariant &v : values)
        m_rows.append(v);
    if (m_rows.size() < m_rowsPerStatement * m_rowWidth)
        return !m_failed;
    return writeRows();
}

bool ReportWorkTable::writeRows()
{
    if (m_rows.isEmpty() && m_cells.empty())
        return !m_failed;
    // After a failure, or before begin, the gathered cells are dropped and nothing is written.
    if (m_failed || !m_unit) {
        m_cells.clear();
        return false;
    }
    const bool onEngine = EngineRowWriter::available(g_cnReport);
    if (!m_cells.empty() && !onEngine) {
        // Not the engine's own connection: the cells as values.
        for (const EngineRowWriter::Cell &c : std::as_const(m_cells))
            m_rows << c.toVariant();
        m_cells.clear();
    }
    const bool typed = !m_cells.empty();
    // 250 values of width 10 make 25 rows; only exactly m_rowsPerStatement rows reuse
    // m_fullInsert.
    const qsizetype rows = (typed ? qsizetype(m_cells.size()) : m_rows.size()) / m_rowWidth;
    const bool full = rows == m_rowsPerStatement;
    const QByteArray sql = (full ? m_fullInsert : multiRowInsert(m_table, m_rowColumns, m_rowWidth, rows)).toUtf8();
    if (!onEngine) {
        // Not the engine's own connection: through Qt's binding (the rows
        // taken out first, so the statement does not write them again).
        const QVariantList values = std::exchange(m_rows, {});
        ErrInfo err;
        return ExecPrepared(g_cnReport, QString::fromUtf8(sql), values, &err) ? true : fail(err);
    }
    QSqlError error;
    // full tells the writer that the statement text is the shared full-size one.
    const bool ok = m_writer.run(g_cnReport, sql, full, m_cells, m_rows, &error);
    // Both buffers are emptied whether or not the write succeeded.
    m_rows.clear();
    m_cells.clear();
    return ok ? true : fail(ErrFromSql(error));
}

bool ReportWorkTable::commit()
{
    if (m_failed || !m_unit)
        return false;
    if (!writeRows())
        return false;
    if (!m_unit->commit()) {
        // A unit doomed by a failure told already (a read of the fill).
        if (m_unit->failureTold()) {
            m_failed = true;
            return false;
        }
        return fail(m_unit->error());
    }
    return true;
}

bool ReportWorkTable::fail(const ErrInfo &err)
{
    // Only the first failure is rolled back and shown; later ones just return false.
    if (m_failed)
        return false;
    m_failed = true;
    if (m_unit)
        m_unit->rollback();
    ShowUnexpectedError(err, u"CreateReport"_s, m_formName, u"Form"_s);
    return false;
}
