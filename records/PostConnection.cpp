/*
 * Gives one search window its own uniquely named connection to the postal database. The connection
 * is made on the first open() and is closed and removed in the destructor.
 */
#include "records/PostConnection.h"

#include "records/PostQueries.h"
#include "records/AdoConnection.h"

#include <QUuid>

using namespace Qt::StringLiterals;

PostConnection::~PostConnection()
{
    if (!m_connectionName.isEmpty()) {
        CloseAdoObject(m_cn);
        // The handle is dropped before removeDatabase because Qt warns while any QSqlDatabase copy
        // still refers to the named connection.
        m_cn = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool PostConnection::open(const QString &path)
{
    if (m_connectionName.isEmpty()) {
        m_connectionName = u"post-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_cn = NewConnection(m_connectionName);
    }
    return m_cn.isOpen() || OpenAdoConnection(m_cn, path, QString());
}

std::optional<QList<QStringList>> PostConnection::search(const QString &text) const
{
    return LoadListRows(m_cn, PostSearchQuery(text));
}
