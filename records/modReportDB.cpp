#include "records/modReportDB.h"

#include "engine/DbEngine.h"

#include "platform/ProgramFolder.h"
#include "records/writeunit/DbTransaction.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "platform/RuntimeErrors.h"
#include "records/Connections.h"

#include <QFile>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"MduReportDB"_s;
const QString kReportConnection = u"report"_s;

ErrInfo errOf(const QSqlQuery &q)
{
    return ErrFromSql(q.lastError());
}

}

QString ReportTemplatePath()
{
    return ProgramPath(u"DBS/dbReport_SRC.db"_s);
}

QString ReportCopyPath()
{
    return ProgramPath(u"DBS/dbReport.db"_s);
}

bool ClearTable(const QString &table)
{
    DbTransaction unit(g_cnReport);
    if (!unit.begun()) {
        ShowUnexpectedError(unit.error(), u"ClearTable"_s, kModule);
        return false;
    }
    ErrInfo err;
    if (!ExecSql(g_cnReport, u"DELETE FROM "_s + table, {}, &err)) {
        unit.rollback();
        ShowUnexpectedError(err, u"ClearTable"_s, kModule);
        return false;
    }
    if (!unit.commit()) {
        // A unit doomed by an earlier failure has been told already.
        if (!unit.failureTold())
            ShowUnexpectedError(unit.error(), u"ClearTable"_s, kModule);
        return false;
    }
    return true;
}

bool RPTUpdate(const QString &sql, const QString &table, const QString &column, int valueIndex,
               const QString &keyColumn, int keyIndex, const QString &secondColumn,
               int secondValueIndex, const QVariantList &params)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, sql, params))
        return false;

    const bool hasSecond = !secondColumn.isEmpty();
    QString update = u"UPDATE "_s + table + u" SET "_s + column + u" = "_s + column + u" + ?"_s;
    if (hasSecond)
        update += u", "_s + secondColumn + u" = "_s + secondColumn + u" + ?"_s;
    update += u" WHERE "_s + keyColumn + u" = ?"_s;

    DbTransaction unit(g_cnReport);
    auto fail = [&](const ErrInfo &err) {
        CloseAdoObject(rs);
        unit.rollback();
        ShowUnexpectedError(err, u"RPTUpdate"_s, kModule);
        return false;
    };
    if (!unit.begun())
        return fail(unit.error());

    QSqlQuery q(g_cnReport);
    if (!q.prepare(update))
        return fail(errOf(q));
    // An empty sum comes back as Null: it adds nothing.
    auto valueOf = [](const QVariant &v) { return v.isNull() ? QVariant(0) : v; };
    bool written = true;
    const bool whole = ReadAdoRows(*rs, [&](const AdoRecordset &row) {
        const QVariant key = row.value(keyIndex);
        if (key.isNull())
            return true;
        q.addBindValue(valueOf(row.value(valueIndex)));
        if (hasSecond)
            q.addBindValue(valueOf(row.value(secondValueIndex)));
        q.addBindValue(key);
        written = q.exec();
        return written;
    });
    if (!written)
        return fail(errOf(q));
    q.finish();
    if (!whole) {
        // Rows that stopped coming add nothing: told by the recordset.
        CloseAdoObject(rs);
        unit.rollback();
        return false;
    }
    CloseAdoObject(rs);
    if (!unit.commit()) {
        // A unit doomed by an earlier failure has been told already.
        if (!unit.failureTold())
            ShowUnexpectedError(unit.error(), u"RPTUpdate"_s, kModule);
        return false;
    }
    return true;
}

bool CreateRPTFile()
{
    const QString source = ReportTemplatePath();
    if (!QFile::exists(source)) {
        MsgWarn(u"원본 레포트DB파일이 없어졌거나 옮겨졌습니다.\r\n원본 레포트DB파일을 확인하세요.\r\n"_s + source,
                u"파일 오류"_s);
        return false;
    }
    const QString copy = ReportCopyPath();
    // The template is never opened, so a file copy is a faithful one.
    if (QFile::exists(copy) && !QFile::remove(copy))
        ShowUnexpectedError(kErrFileAccess, u"CreateRPTFile"_s, kModule);
    else if (!QFile::copy(source, copy))
        ShowUnexpectedError(kErrFileAccess, u"CreateRPTFile"_s, kModule);
    else
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    g_sReportDBFile = copy;
    if (!QFile::exists(copy)) {
        MsgWarn(u"레포트DB파일이 없어졌거나 옮겨졌습니다.\r\n레포트DB파일을 확인하세요.\r\n"_s + copy,
                u"파일 오류"_s);
        return false;
    }
    g_cnReport = NewConnection(kReportConnection);
    if (!OpenAdoConnection(g_cnReport, copy, QString()))
        return false;
    // The report database is always a local SQLite file, whatever the main
    // database is. The work tables never outlive the run (the file is made
    // anew at every start): no need to wait for the disk, nor to keep the
    // undo of a fill on it; a fill that fails still rolls back from memory.
    DbEngine::setScratchWrites(g_cnReport, DbEngine::Scratch::WorkTables);
    return true;
}

void CloseRPTFile()
{
    CloseAdoObject(g_cnReport);
    if (!g_sReportDBFile.isEmpty() && QFile::exists(g_sReportDBFile))
        QFile::remove(g_sReportDBFile);
}
