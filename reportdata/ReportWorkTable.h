#pragma once

#include "engine/EngineRowWriter.h"
#include "records/writeunit/DbTransaction.h"
#include "records/Money.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <initializer_list>
#include <memory>
#include <vector>

class ReportTextPool;

// One fill of a report work table: the table is emptied and filled inside
// one write unit of the report database, so a failed fill leaves the rows
// it had before. Every value is bound. A failure is shown in the error box
// naming CreateReport and the window, once.
class ReportWorkTable
{
public:
    ReportWorkTable(const QString &table, const QString &formName);
    ~ReportWorkTable();

    // Opens the unit and empties the table. False when that failed (shown).
    bool begin();
    // Adds one row, values in the table's column order (gathered and written
    // many to a statement, as addRow does).
    bool insert(const QVariantList &values);
    // Any other statement of the fill (an update of the rows written so far).
    bool exec(const QString &sql, const QVariantList &params);
    // Rows of the named columns, gathered and written many to a statement:
    // a large fill is bound by the number of statements, not of rows.
    // setRowColumns first; commit writes what is left.
    void setRowColumns(const QStringList &columns);
    bool addRow(std::initializer_list<QVariant> values);
    // The same for fills of hundreds of thousands of rows, without a
    // QVariant per value: the row's cells in column order, then endRow. A
    // text's UTF-8 bytes must stay alive until the fill commits.
    void putWhole(qint64 value);
    void putNumber(double value);
    void putMoney(Money value);
    void putText(QByteArrayView utf8);
    // Cells in a row: texts of the build's pool (kept until the commit), numbers.
    void putTexts(const ReportTextPool &pool, std::initializer_list<int> ids);
    void putNumbers(std::initializer_list<double> values);
    bool endRow();
    bool commit();
    // Rolls back and shows the error.
    bool fail(const ErrInfo &err);

    // The work tables of the report database that this run's copy lacks
    // (a template made by an older setup) are added to it.
    static bool ensureTable(const QString &table, ErrInfo *err);

private:
    QString m_table;
    QString m_formName;
    QStringList m_tableColumns;     // every column, in the table's order
    bool m_wholeRows = false;       // the gathered rows are of every column
    std::unique_ptr<DbTransaction> m_unit;
    bool writeRows();

    bool m_failed = false;
    QString m_rowColumns;
    qsizetype m_rowWidth = 0;
    qsizetype m_rowsPerStatement = 0;
    QString m_fullInsert;       // of m_rowsPerStatement rows
    QVariantList m_rows;        // gathered values, row after row
    // Or gathered typed cells (put...), row after row.
    std::vector<EngineRowWriter::Cell> m_cells;
    // On SQLite the rows go in on the engine's own statement.
    EngineRowWriter m_writer;
};
