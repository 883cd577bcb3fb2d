/*
 * Creates, opens, checks and closes the program's connections. OpenMainDatabase picks the server
 * when InstalledServer gives one, and otherwise the SQLite file. Both open routines send a failure
 * to showConnectionFailure, which always shows the engine's error and offers the download page
 * only for a missing driver. StatementLease forgets a connection's name whenever that name is
 * replaced or closed, so no kept statement is tied to a handle that is gone.
 */
#include "records/AdoConnection.h"

#include "engine/DbEngine.h"
#include "platform/InstallSettings.h"
#include "platform/PasswordRecord.h"
#include "platform/Shell.h"
#include "records/Connections.h"
#include "records/writeunit/DbTransaction.h"
#include "records/MainFilePlace.h"
#include "records/ServerPlace.h"
#include "records/writeunit/StatementLease.h"
#include "records/modSchema.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// A failed open is told with the engine's error. Only when the database
// driver itself is missing is there anything to install, and then the
// question names the package.
void showConnectionFailure(const QSqlDatabase &cn, const ErrInfo &err)
{
    MsgWarn(u"DB 연결 실패\r\n"_s + QString::number(err.number) + u" : "_s + err.description,
            u"오류"_s);
    const QString driver = cn.driverName();
    // An empty driver name or an available driver means the failure lies elsewhere, so no install
    // question follows.
    if (driver.isEmpty() || QSqlDatabase::isDriverAvailable(driver))
        return;
    const QString package = DbEngine::driverPackage(driver);
    // With no known package the question is still asked, just without the install line.
    const QString install = package.isEmpty()
                                ? QString()
                                : u"패키지 "_s + package + u"를 설치하세요. (sudo apt-get install "_s + package + u")\r\n"_s;
    const int answer = MsgYesNo(u"데이터베이스 드라이버("_s + driver + u")가 설치 되어 있지 않습니다. \r\n"_s + install
                                    + u"지금 다운로드 하시겠습니까?"_s,
                                u"DB 드라이버 누락"_s, true);
    if (answer == vbYes) {
        const QString page = InstallSettings::dataAccessDownloadPage();
        if (!page.isEmpty())
            ShellOpen(page);
    }
}

}

QSqlDatabase NewConnection(const QString &name, DbEngine::Kind kind)
{
    // Statements kept under this name are forgotten before the name is given to a new handle.
    if (QSqlDatabase::contains(name))
        StatementLease::forgetConnection(name);
    return DbEngine::newConnection(kind, name);
}

bool CheckDatabasePassword(const QSqlDatabase &cn, const QString &password, ErrInfo &err)
{
    // On the server the role's password has been checked by the server.
    if (DbEngine::isServer(cn))
        return true;
    QStringList tables;
    QSqlError probeError;
    if (!DbEngine::tableNames(cn, tables, &probeError, false)) {
        err = ErrFromSql(probeError);
        return false;
    }
    // A file without the 접속암호 table, with no row in it, or with an empty record carries no
    // password and opens with any.
    if (!tables.contains(u"접속암호"_s))
        return true;
    QSqlQuery record(cn);
    if (!record.exec(u"SELECT 암호기록 FROM 접속암호"_s)) {
        err = ErrFromSql(record.lastError());
        return false;
    }
    if (!record.next())
        return true;
    const QString stored = record.value(0).toString();
    if (stored.isEmpty() || PasswordRecord::verify(password, stored))
        return true;
    err = {AdoError::kNotValidPassword, u"올바른 암호가 아닙니다."_s};
    return false;
}

bool OpenAdoConnection(QSqlDatabase &cn, const QString &path, const QString &password, DbContent content)
{
    ErrInfo err;
    if (!cn.isValid()) {
        err = kErrNoObject;
        // A connection whose driver could not be loaded says so.
        if (!cn.driverName().isEmpty())
            err.description = cn.lastError().driverText();
    } else if (!QFileInfo(path).isFile()) {
        // SQLite would make a new, empty file; the program never creates the database.
        err = {AdoError::kFileMissing, u"'"_s + path + u"' 파일을 찾을 수 없습니다."_s};
    } else if (const MainFilePlace::Refusal why =
                   content == DbContent::MainDatabase ? MainFilePlace::refusal(path) : MainFilePlace::Refusal{};
               !why.isEmpty()) {
        // Not a fault of the engine: the user is told where the file must lie.
        MsgWarn(why.text, why.title);
        // The failure box is skipped because the place warning has already told the user.
        return false;
    } else {
        // Any earlier open of this handle is closed so that the new database name and options take
        // effect.
        cn.close();
        // Open read-write without creating, through a URI so that no character
        // of the path is read as an option.
        QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        uri.setQuery(u"mode=rw"_s);
        cn.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        // The busy time-out lets a statement wait up to kBusyTimeoutMs (30000 ms) on a file
        // another connection holds locked before it fails.
        cn.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs));
        if (!cn.open()) {
            err = ErrFromSql(cn.lastError());
        } else {
            // A main database that opened read-only is refused with its own warning instead of the
            // failure box.
            const MainFilePlace::Refusal readOnly = content == DbContent::MainDatabase
                                                        ? MainFilePlace::openedReadOnly(cn, path)
                                                        : MainFilePlace::Refusal{};
            if (!readOnly.isEmpty()) {
                cn.close();
                MsgWarn(readOnly.text, readOnly.title);
                return false;
            }
            // The checks run in order (session set-up, recognition of the main database,
            // password), and any failure falls through to the close and the failure box.
            if (!DbEngine::setUpSession(cn, err)) {
                // told below
            } else if ((content != DbContent::MainDatabase || Schema::recogniseMainDatabase(cn, nullptr, &err))
                       && CheckDatabasePassword(cn, password, err)) {
                return true;
            }
            cn.close();
        }
    }
    // A failure that carries no engine number still shows a non-zero one, -1, in the box.
    if (err.number == 0)
        err.number = -1;
    showConnectionFailure(cn, err);
    return false;
}

bool OpenServerConnection(QSqlDatabase &cn, const DbEngine::ServerAddress &address, DbContent content)
{
    ErrInfo err;
    if (!cn.isValid()) {
        err = kErrNoObject;
    } else if (DbEngine::openServer(cn, address, err)) {
        // No password check here: on the server the role's password is the check.
        if (content != DbContent::MainDatabase || Schema::recogniseMainDatabase(cn, nullptr, &err))
            return true;
        cn.close();
    }
    if (err.number == 0)
        err.number = -1;
    showConnectionFailure(cn, err);
    return false;
}

DbEngine::ServerAddress InstalledServer()
{
    return ServerPlace::workstationServer();
}

bool OpenMainDatabase(QSqlDatabase &cn, const QString &name)
{
    const DbEngine::ServerAddress server = InstalledServer();
    if (server.isSet()) {
        cn = NewConnection(name, DbEngine::Kind::Server);
        return OpenServerConnection(cn, server, DbContent::MainDatabase);
    }
    cn = NewConnection(name);
    return OpenAdoConnection(cn, g_sDBMainFile, InstallSettings::dataBasePassword(), DbContent::MainDatabase);
}

bool MayReadAgain(const QSqlDatabase &cn, const QSqlError &error)
{
    // Only a lost connection qualifies, and only while no write unit is active on cn.
    return DbEngine::faultOf(error) == DbEngine::Fault::ConnectionLost && !DbTransaction::isActive(cn);
}

const QSqlDatabase &ReopenedForRead(const QSqlDatabase &cn)
{
    // QSqlDatabase copies share one connection, so reopening the copy reopens cn itself; the copy
    // exists only because cn is const.
    QSqlDatabase reopened = cn;
    if (!DbTransaction::isActive(cn))
        DbEngine::ensureOpen(reopened);
    return cn;
}

void CloseAdoObject(QSqlDatabase &cn)
{
    if (!cn.isValid())
        return;
    const QString name = cn.connectionName();
    StatementLease::forgetConnection(name);
    // The planner's statistics follow the data.
    DbEngine::refreshStatisticsOnClose(cn, Schema::kAnalysisLimit);
    cn.close();
    // The handle is released before removeDatabase, since Qt warns when a removed connection is
    // still held.
    cn = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

