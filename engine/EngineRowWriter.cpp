/*
 * Binds a row's Cells and trailing QVariant values to a SQLite INSERT and steps it once. run()
 * prepares the statement, or reuses the one kept for the same SQL, and binds the Cells from
 * position 1 through bindCells. It then binds the values after them through DbEngine::bindValue,
 * steps, and resets and clears the bindings so a kept statement is ready for the next row.
 */
#include "engine/EngineRowWriter.h"

#include "engine/SqliteHandle.h"

#include <QString>
#include <sqlite3.h>

namespace {

bool bindCells(sqlite3_stmt *stmt, const std::vector<EngineRowWriter::Cell> &cells)
{
    using Cell = EngineRowWriter::Cell;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell &c = cells[i];
        const int at = int(i) + 1;
        int rc = SQLITE_OK;
        switch (c.kind) {
        case Cell::Whole:
            rc = sqlite3_bind_int64(stmt, at, c.whole);
            break;
        case Cell::Number:
            rc = sqlite3_bind_double(stmt, at, c.number);
            break;
        case Cell::Text:
            // With SQLITE_STATIC SQLite does not copy the bytes, so the caller's buffer must stay
            // alive until run() has stepped.
            rc = sqlite3_bind_text(stmt, at, c.text, c.bytes, SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

}

QVariant EngineRowWriter::Cell::toVariant() const
{
    return kind == Whole ? QVariant(whole) : kind == Number ? QVariant(number) : QVariant(QString::fromUtf8(text, bytes));
}

EngineRowWriter::~EngineRowWriter()
{
    if (m_kept)
        sqlite3_finalize(m_kept);
}

bool EngineRowWriter::available(const QSqlDatabase &cn)
{
    return DbEngine::sqliteHandle(cn) != nullptr;
}

bool EngineRowWriter::run(const QSqlDatabase &cn, const QByteArray &sql, bool keep, const std::vector<Cell> &cells,
                          const QVariantList &values, QSqlError *error)
{
    sqlite3 *db = DbEngine::sqliteHandle(cn);
    if (!db) {
        if (error)
            *error = QSqlError();
        return false;
    }
    // Only one statement is kept, so a kept statement for different SQL is finalized before the
    // new SQL is prepared.
    if (keep && m_kept && m_keptSql != sql) {
        sqlite3_finalize(m_kept);
        m_kept = nullptr;
    }
    sqlite3_stmt *stmt = nullptr;
    if (keep && m_kept) {
        stmt = m_kept;
    } else if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        if (error)
            *error = DbEngine::lastError(db);
        return false;
    }
    bool ok = bindCells(stmt, cells);
    const int first = int(cells.size()) + 1;
    for (qsizetype i = 0; ok && i < values.size(); ++i)
        ok = DbEngine::bindValue(stmt, first + int(i), values.at(i));
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok && error)
        *error = DbEngine::lastError(db);
    // Reset and cleared on success and failure alike, so a kept statement never carries values
    // into the next run.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (keep && !m_kept) {
        m_kept = stmt;
        m_keptSql = sql;
    }
    else if (stmt != m_kept)
        sqlite3_finalize(stmt);
    return ok;
}
