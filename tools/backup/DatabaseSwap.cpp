#include "tools/backup/DatabaseSwap.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool writeInPlace(const QString &liveFile, const QByteArray &bytes, QString *error)
{
    QSaveFile out(liveFile);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, out.errorString());
        return false;
    }
    out.write(bytes);
    if (!out.commit()) {
        setError(error, out.errorString());
        return false;
    }
    QFile::setPermissions(liveFile, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// The backup program swaps a stand-alone workstation's SQLite file only.
std::optional<qint64> dataVersion(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(u"PRAGMA data_version"_s) || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

}

DatabaseSwap::DatabaseSwap(const QString &liveFile, int busyTimeoutMs)
    : m_liveFile(liveFile)
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

DatabaseSwap::~DatabaseSwap() = default;

bool DatabaseSwap::liveExists() const
{
    return QFileInfo(m_liveFile).isFile();
}

DatabaseSnapshot::Result DatabaseSwap::keepCopy(const QString &target, QString *engineText)
{
    m_keptVersion.reset();
    m_liveDamaged = false;
    if (!liveExists())
        return DatabaseSnapshot::Missing;
    m_cn = std::make_unique<ScopedConnection>(m_liveFile, ScopedConnection::ReadWrite, m_busyTimeoutMs);
    if (!m_cn->isOpen()) {
        if (engineText)
            *engineText = m_cn->error();
        return DatabaseSnapshot::Failed;
    }
    // Read before the copy: a commit by anybody after this point shows as a
    // different value later.
    const std::optional<qint64> before = dataVersion(m_cn->db());
    const DatabaseSnapshot::Result result = DatabaseSnapshot::take(m_cn->db(), target, engineText);
    if (result == DatabaseSnapshot::Taken && before)
        m_keptVersion = before;
    else if (result == DatabaseSnapshot::Taken)
        return DatabaseSnapshot::Failed;
    m_liveDamaged = result == DatabaseSnapshot::Damaged;
    return result;
}

DatabaseSwap::Result DatabaseSwap::replace(const QByteArray &bytes, QString *error)
{
    if (!liveExists())
        return writeInPlace(m_liveFile, bytes, error) ? Swapped : Failed;
    if (!m_cn) {
        m_cn = std::make_unique<ScopedConnection>(m_liveFile, ScopedConnection::ReadWrite, m_busyTimeoutMs);
        if (!m_cn->isOpen()) {
            setError(error, m_cn->error());
            return Failed;
        }
    }

    Result result = Failed;
    {
        QSqlQuery lock(m_cn->db());
        if (!lock.exec(u"BEGIN EXCLUSIVE"_s)) {
            setError(error, lock.lastError().databaseText());
            switch (DatabaseSnapshot::failureOf(lock.lastError())) {
            case DatabaseSnapshot::Busy: return Busy;
            case DatabaseSnapshot::Damaged: break;
            default: return Failed;
            }
            // Nobody can work on a file the engine cannot read: it is
            // replaced as it is.
            return writeInPlace(m_liveFile, bytes, error) ? Swapped : Failed;
        }
        if (m_liveDamaged) {
            // The engine took the lock after all, but the file failed the copy.
            result = writeInPlace(m_liveFile, bytes, error) ? Swapped : Failed;
        } else if (!m_keptVersion || dataVersion(m_cn->db()) != m_keptVersion) {
            result = Changed;
        } else if (writeInPlace(m_liveFile, bytes, error)) {
            result = Swapped;
        }
        // Nothing was written through this connection; the lock it holds lies
        // on the old file, which is gone from the folder after a swap.
        QSqlQuery(m_cn->db()).exec(u"ROLLBACK"_s);
    }
    m_cn.reset();
    return result;
}
