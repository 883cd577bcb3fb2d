/*
 * Opens a SQLite connection to the given file under a name made unique per instance, hands that
 * connection out by name, and closes and unregisters it when the object goes out of scope.
 */
#include "tests/testkit/FileConnection.h"

#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

FileConnection::FileConnection(const QString &file)
    : m_name(u"file-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    db.setDatabaseName(file);
    m_ok = db.open();
}

FileConnection::~FileConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase FileConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

bool FileConnection::exec(const QString &sql) const
{
    return QSqlQuery(db()).exec(sql);
}
