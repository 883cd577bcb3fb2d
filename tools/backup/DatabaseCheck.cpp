#include "tools/backup/DatabaseCheck.h"

#include "platform/InstallSettings.h"
#include "platform/PasswordRecord.h"
#include "records/modConvert.h"
#include "records/modSchema.h"
#include "tools/backup/ScopedConnection.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCheckTimeoutMs = 5000;

QString notOurs()
{
    return u"누리빗 데이터베이스가 아닙니다."_s;
}

void setProblem(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
}

bool soundOn(const QSqlDatabase &db, QString *problem)
{
    QSqlQuery q(db);
    if (!q.exec(u"PRAGMA integrity_check"_s)) {
        setProblem(problem, u"데이터베이스가 손상되었습니다.\r\n"_s + q.lastError().databaseText());
        return false;
    }
    QStringList findings;
    while (q.next())
        findings << q.value(0).toString();
    if (findings == QStringList{u"ok"_s})
        return true;
    setProblem(problem, u"데이터베이스가 손상되었습니다. (무결성 검사 실패)\r\n"_s
                            + findings.mid(0, 3).join(u"\r\n"_s));
    return false;
}

bool tableExists(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// The schema version as the program reads it: "DBVer" of the options table,
// "0" when the key is missing.
bool readVersion(const QSqlDatabase &db, int *version, QString *problem)
{
    if (!tableExists(db, u"환경설정"_s)) {
        setProblem(problem, notOurs());
        return false;
    }
    QSqlQuery q(db);
    q.prepare(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s);
    q.addBindValue(u"DBVer"_s);
    if (!q.exec()) {
        setProblem(problem, notOurs());
        return false;
    }
    const QString text = q.next() ? q.value(0).toString() : u"0"_s;
    const std::optional<int> number = ToWholeNumber<int>(ValNumber(text));
    if (!number || *number < 0) {
        setProblem(problem, u"데이터베이스 버전을 알 수 없습니다. ("_s + text + u")"_s);
        return false;
    }
    if (*number > kCurrentSchemaVersion) {
        setProblem(problem, u"이 프로그램보다 새로운 버전의 데이터베이스입니다. (DB 버전 "_s
                                + QString::number(*number) + u")"_s);
        return false;
    }
    *version = *number;
    return true;
}

bool opensWithInstallPassword(const QSqlDatabase &db, QString *problem)
{
    if (!tableExists(db, u"접속암호"_s))
        return true;
    QSqlQuery q(db);
    if (!q.exec(u"SELECT 암호기록 FROM 접속암호"_s)) {
        setProblem(problem, notOurs());
        return false;
    }
    if (!q.next())
        return true;
    const QString stored = q.value(0).toString();
    if (stored.isEmpty() || PasswordRecord::verify(InstallSettings::dataBasePassword(), stored))
        return true;
    setProblem(problem, u"다른 곳에 설치된 누리빗의 데이터여서 이 컴퓨터의 암호로 열 수 없습니다."_s);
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
    int version = 0;
    if (!soundOn(cn.db(), problem) || !readVersion(cn.db(), &version, problem))
        return false;
    if (checkPassword && !opensWithInstallPassword(cn.db(), problem))
        return false;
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
    return soundOn(cn.db(), problem);
}
