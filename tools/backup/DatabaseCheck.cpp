/*
 * Opens the file read-only and runs the checks in a fixed order, stopping at the first that fails:
 * the engine's page check, recognition as the program's main database with its schema version,
 * then, when asked, the installation password. isSound stops after the page check. A failure
 * leaves a text for the user in problem when a pointer is given.
 */
#include "tools/backup/DatabaseCheck.h"

#include "platform/InstallSettings.h"
#include "records/AdoConnection.h"
#include "records/modSchema.h"
#include "engine/ScopedConnection.h"

using namespace Qt::StringLiterals;

namespace {

// Milliseconds a check waits on a lock that another connection holds.
constexpr int kCheckTimeoutMs = 5000;

void setProblem(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
}

// Whether the program's connection routine would open the file with this
// installation's password.
bool opensWithInstallPassword(const QSqlDatabase &db, QString *problem)
{
    ErrInfo err;
    if (CheckDatabasePassword(db, InstallSettings::dataBasePassword(), err))
        return true;
    // A wrong password gets its own text; any other error shows the engine's description.
    setProblem(problem, err.number == AdoError::kNotValidPassword
                            ? u"다른 곳에 설치된 누리빗의 데이터여서 이 컴퓨터의 암호로 열 수 없습니다."_s
                            : u"누리빗 데이터베이스가 아닙니다.\r\n"_s + err.description);
    return false;
}

}

bool DatabaseCheck::inspect(const QString &file, bool checkPassword, int *schemaVersion, QString *problem)
{
    ScopedConnection cn(file, ScopedConnection::ReadOnly, kCheckTimeoutMs);
    if (!cn.isOpen()) {
        setProblem(problem, u"데이터베이스를 열 수 없습니다.\r\n"_s + cn.error());
        return false;
    }
    if (!Schema::checkPages(cn.db(), true, problem))
        return false;
    int version = 0;
    ErrInfo err;
    if (!Schema::recogniseMainDatabase(cn.db(), &version, &err)) {
        setProblem(problem, err.description);
        return false;
    }
    if (checkPassword && !opensWithInstallPassword(cn.db(), problem))
        return false;
    // Written only once every check has passed, so a failure leaves the caller's value as it was.
    if (schemaVersion)
        *schemaVersion = version;
    return true;
}

bool DatabaseCheck::isSound(const QString &file, QString *problem)
{
    ScopedConnection cn(file, ScopedConnection::ReadOnly, kCheckTimeoutMs);
    if (!cn.isOpen()) {
        setProblem(problem, u"데이터베이스를 열 수 없습니다.\r\n"_s + cn.error());
        return false;
    }
    return Schema::checkPages(cn.db(), true, problem);
}
