#include "reports/data/EngineQuery.h"

#include "records/StatementLease.h"
#include "records/modAdoDB.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Bounded: a column of texts that never repeat gains nothing from it.
constexpr size_t kMaxSharedTexts = 100000;

}

sqlite3 *EngineHandle(const QSqlDatabase &cn)
{
    if (!cn.isValid() || !cn.isOpen() || !cn.driver())
        return nullptr;
    const QVariant handle = cn.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(handle.constData())
               : nullptr;
}

bool BindEngineValue(sqlite3_stmt *stmt, int at, const QVariant &value)
{
    const QVariant v = BindableValue(value);
    int rc = SQLITE_OK;
    switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(stmt, at);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, at, v.toDouble());
        break;
    default: {
        // The engine keeps its texts in UTF-8.
        const QByteArray text = v.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    return rc == SQLITE_OK;
}

EngineQuery::EngineQuery(const QSqlDatabase &cn, const ReportQuery &query)
    : m_cn(cn), m_sql(query.sql), m_db(EngineHandle(cn))
{
    if (!m_db) {
        // Not open: the box of a connection that was never declared.
        m_failed = true;
        ShowQueryError(m_cn, QSqlError(), m_sql);
        return;
    }
    const QByteArray sql = m_sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail();
        return;
    }
    for (qsizetype i = 0; i < query.params.size(); ++i) {
        if (!BindEngineValue(m_stmt, int(i) + 1, query.params.at(i))) {
            fail();
            return;
        }
    }
}

EngineQuery::~EngineQuery()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool EngineQuery::next()
{
    if (!ok())
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void EngineQuery::fail()
{
    if (m_failed)
        return;
    m_failed = true;
    const int code = sqlite3_extended_errcode(m_db);
    ShowQueryError(m_cn,
                   QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                             QString::number(code & 0xff)),
                   m_sql);
}

bool EngineQuery::isNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

bool EngineQuery::isInteger(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_INTEGER;
}

qint64 EngineQuery::integer(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

double EngineQuery::real(int col) const
{
    return sqlite3_column_double(m_stmt, col);
}

QByteArrayView EngineQuery::bytes(int col) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, col)) : QByteArrayView();
}

QString EngineQuery::text(int col) const
{
    const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_stmt, col));
    return text ? QString(reinterpret_cast<const QChar *>(text), sqlite3_column_bytes16(m_stmt, col) / 2) : u""_s;
}

QString EngineQuery::sharedText(int col)
{
    const QByteArrayView utf8 = bytes(col);
    const std::string_view key(utf8.data() ? utf8.data() : "", size_t(utf8.size()));
    // Most often the text of the row before.
    if (col >= 0 && col < int(std::size(m_last)) && m_last[col] && m_last[col]->first == key)
        return m_last[col]->second;
    auto found = m_texts.find(key);
    if (found == m_texts.end() && m_texts.size() < kMaxSharedTexts)
        found = m_texts.emplace(std::string(key), QString::fromUtf8(utf8)).first;
    if (found == m_texts.end())
        return QString::fromUtf8(utf8);
    if (col >= 0 && col < int(std::size(m_last)))
        m_last[col] = &*found;
    return found->second;
}

QVariant EngineQuery::value(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, col);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return text(col);
    }
}
