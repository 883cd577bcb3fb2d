/*
 * Opens a SQLite file on a Qt connection with a unique name. Create opens the path directly,
 * letting the driver make the file, and turns on foreign keys. The other modes first require an
 * existing file, then open it as a URI with mode=ro or mode=rw and a busy timeout. m_open and
 * m_error record the outcome, and the destructor closes and removes the connection.
 */
#include "engine/ScopedConnection.h"

#include "engine/DbEngine.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

ScopedConnection::ScopedConnection(const QString &file, Mode mode, int busyTimeoutMs)
    : m_name(u"own-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(DbEngine::kSqliteDriver, m_name);
    if (mode == Create) {
        db.setDatabaseName(file);
        m_open = db.open();
        if (m_open)
            QSqlQuery(db).exec(u"PRAGMA foreign_keys = ON"_s);
        else
            m_error = db.lastError().text();
        return;
    }
    if (!QFileInfo(file).isFile()) {
        m_error = u"파일이 없습니다: "_s + file;
        return;
    }
    // A URI, so that no character of the path is read as an option, and a
    // mode that never creates the file.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    uri.setQuery(mode == ReadOnly ? u"mode=ro"_s : u"mode=rw"_s);
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT="_s + QString::number(busyTimeoutMs));
    m_open = db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

ScopedConnection::~ScopedConnection()
{
    {
        // The handle is kept in its own scope so no QSqlDatabase copy of this connection remains
        // when removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ScopedConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}
