#include "records/DbErrors.h"
#include "records/writeunit/FailedReads.h"

#include "engine/DbEngine.h"
#include "engine/ServerOutage.h"
#include "platform/MsgFloat.h"
#include "platform/MsgBoxRouting.h"
#include "engine/SqliteCodes.h"
#include "platform/RuntimeErrors.h"
#include "records/writeunit/WriteHold.h"

#include <QRegularExpression>


using namespace Qt::StringLiterals;

namespace {

constexpr int kReadOnlyDbMoved = 1032;   // the file was replaced under the connection

}

ErrInfo NotDeclaredError()
{
    return {AdoError::kObjectMissing, u"Data Base MDB가 선언되지 않았습니다."_s};
}

ErrInfo ClosedConnectionError(const QSqlDatabase &cn)
{
    if (DbEngine::isClosedServerConnection(cn))
        return ServerAwayError();
    return NotDeclaredError();
}

ErrInfo ServerAwayError()
{
    return {AdoError::kServerUnreachable, DbEngine::serverFaultText(DbEngine::Fault::ConnectionLost)};
}

bool IsServerAway(const ErrInfo &err)
{
    return err.number == AdoError::kServerUnreachable;
}

bool IsServerAway(const QSqlDatabase &cn, const QSqlError &error)
{
    return DbEngine::isServerAway(DbEngine::faultOf(error)) || DbEngine::isClosedServerConnection(cn);
}

bool TellServerAway()
{
    // Nothing could be read from a server gone away.
    FailedReads::note();
    const ServerOutage::Notice notice = ServerOutage::instance().notice();
    if (!notice.first) {
        // Told already: an action it refused later says so briefly; the
        // action the box was about has been told.
        if (notice.onProgramThread && !notice.quiet)
            MsgFloat(ServerOutage::refusedText());
        return false;
    }
    const QString text = ServerOutage::noticeText(notice.cause, notice.saving);
    if (notice.saving)
        MsgWarnUnsaved(text, u"서버 연결 끊김"_s);
    else
        MsgWarn(text, u"서버 연결 끊김"_s);
    ServerOutage::instance().boxClosed();
    return true;
}

// While work is being saved the box says it was not.
void TellDbError(const QString &prompt, const ErrInfo &err)
{
    if (IsServerAway(err))
        TellServerAway();
    else if (SavingWork::active())
        MsgErrorUnsaved(prompt, err);
    else
        MsgError(prompt, err);
}

ErrInfo ReadError(const QSqlDatabase &cn, const QSqlError &error)
{
    if (IsServerAway(cn, error))
        return ServerAwayError();
    if (!cn.isValid() || !cn.isOpen())
        return NotDeclaredError();
    // The engine's message, without the lines a server adds that quote the
    // statement or hint at another name, nor the severity it puts first
    // ("ERROR:  ", in the server's language).
    ErrInfo err = ErrFromSql(error);
    err.description = err.description.section(u'\n', 0, 0).trimmed();
    if (DbEngine::isServer(cn)) {
        static const QRegularExpression severity(uR"(^[^\s:]+:  )"_s);
        err.description.remove(severity);
    }
    return err;
}

int NativeCode(const QSqlError &error)
{
    return DbEngine::sqliteCode(error);
}

ErrInfo ErrFromSql(const QSqlError &error)
{
    switch (const DbEngine::Fault fault = DbEngine::faultOf(error)) {
    case DbEngine::Fault::Unreachable:
    case DbEngine::Fault::ConnectionLost:
        return ServerAwayError();
    case DbEngine::Fault::WrongPassword:
        return {AdoError::kNotValidPassword, DbEngine::serverFaultText(fault)};
    case DbEngine::Fault::DatabaseMissing:
        return {AdoError::kFileMissing, DbEngine::serverFaultText(fault)};
    case DbEngine::Fault::Overflow:
        return kErrOverflow;
    default:
        break;
    }
    const int code = NativeCode(error);
    if (code == kReadOnlyDbMoved)
        return {code, u"데이터가 복구되어 데이터베이스가 바뀌었습니다. 프로그램을 다시 시작하십시오."_s};
    // query_only refuses with the plain read-only code.
    if (code == kSqliteReadOnly && !WritesBlockedReason().isEmpty())
        return {code, WritesBlockedReason()};
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    return {code, text};
}

bool IsForeignKeyError(const QSqlError &error)
{
    return DbEngine::faultOf(error) == DbEngine::Fault::ForeignKey;
}

bool IsUniqueError(const QSqlError &error)
{
    return DbEngine::faultOf(error) == DbEngine::Fault::Unique;
}
