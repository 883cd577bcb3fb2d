#pragma once

// What the backup program's tests share: the program folder of ProgramTest,
// the backup window's questions answered by the test (the folder and file it
// picks) and its progress recorded, and the steps every test repeats.

#include "platform/Registry.h"
#include "platform/MsgBoxRouting.h"
#include "tests/testkit/ProgramFixture.h"
#include "tools/backup/BackupArchive.h"
#include "tools/backup/BackupTool.h"
#include "tools/backup/BackupToolUi.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Packs payload as a backup file made on 2026-03-14 09:00: a server dump of
// the database "nuribit", or else the stand-alone file "dbMain.db".
inline bool packBackup(const QString &archive, const QByteArray &payload, int schemaVersion, bool serverDump,
                       QString *error = nullptr)
{
    using namespace Qt::StringLiterals;
    BackupArchive::Description d;
    d.kind = serverDump ? u"server"_s : u"hard"_s;
    d.created = u"2026-03-14 09:00:00"_s;
    d.database = serverDump ? u"nuribit"_s : u"dbMain.db"_s;
    d.schemaVersion = schemaVersion;
    if (serverDump)
        d.engine = BackupArchive::kServerEngine;
    return BackupArchive::write(archive, payload, d, error);
}

class BackupToolFixture : public ProgramTest
{
protected:
    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        ProgramTest::SetUp();
        // As the program stores it at every start.
        SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, folder->file(u"DBS"_s) + u'/');
        ui.chooseFolder = [this](const QString &start) {
            startFolders << start;
            return chosenFolder;
        };
        ui.chooseBackupFile = [this](const QString &) { return chosenFile; };
        ui.progress = [this](int percent, const QString &step) {
            percents << percent;
            steps << step;
            if (onProgress)
                onProgress(step);
        };
        ui.done = [this] { ++doneCalls; };
    }

    QString serverFolder() const { return folder->file(QStringLiteral("Backup")); }

    // The copies a restore kept of what it replaced.
    QStringList keptFiles() const
    {
        return QDir(serverFolder()).entryList({QStringLiteral("*_복구전*.nbk")}, QDir::Files);
    }

    // A backup into the program folder made by the tool; the path of the new file.
    QString serverBackup()
    {
        using namespace Qt::StringLiterals;
        BackupTool tool(ui);
        msg.expect(u"MsgInfo"_s, u"데이터 백업이 완료되었습니다."_s);
        QString file;
        EXPECT_TRUE(tool.backUp(BackupTool::Mode::Server, &file));
        return file;
    }

    // A restore of chosenFile answered Yes that succeeds.
    bool restoreAnsweringYes(BackupTool &tool, QString *kept = nullptr)
    {
        using namespace Qt::StringLiterals;
        msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
        msg.expect(u"MsgInfo"_s, u"데이터 복구가 완료되었습니다."_s);
        return tool.restore(kept);
    }

    BackupToolUi ui;
    QString chosenFolder;
    QString chosenFile;
    QStringList startFolders;
    QList<int> percents;
    QStringList steps;
    std::function<void(const QString &)> onProgress;
    int doneCalls = 0;
};
