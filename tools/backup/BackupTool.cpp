#include "tools/backup/BackupTool.h"

#include "platform/Clock.h"
#include "platform/Shell.h"
#include "records/MainFilePlace.h"
#include "records/modAdoDB.h"
#include "screenkit/modMsgBox.h"
#include "tools/backup/BackupArchive.h"
#include "tools/backup/BackupLocations.h"
#include "tools/backup/DatabaseCheck.h"
#include "tools/backup/DatabaseSnapshot.h"
#include "tools/backup/DatabaseSwap.h"
#include "tools/backup/ProgramExitWait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString kBackupTitle = u"데이터 백업"_s;
const QString kSupportTitle = u"데이터 A/S접수"_s;
const QString kRestoreTitle = u"데이터 복구"_s;
const QString kUnchanged = u"\r\n현재 데이터는 바뀌지 않았습니다."_s;
const QString kNoLocation =
    u"데이터베이스 위치를 알 수 없습니다.\r\n누리빗 프로그램을 한 번 실행한 뒤 다시 시도하세요."_s;

const QString kOnServer =
    u"이 설치의 데이터는 데이터베이스 서버(PostgreSQL)에 있습니다.\r\n"_s
    u"서버의 데이터베이스는 이 프로그램으로 아직 백업하거나 복구할 수 없습니다. "_s
    u"서버에서 pg_dump로 백업하세요 (README의 \"Backup\")."_s;

QString stamp()
{
    return Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString kindOf(BackupTool::Mode mode)
{
    switch (mode) {
    case BackupTool::Mode::Server: return u"server"_s;
    case BackupTool::Mode::AfterService: return u"as"_s;
    default: return u"hard"_s;
    }
}

QString busyText()
{
    return u"다른 컴퓨터에서 데이터베이스를 사용하고 있습니다.\r\n"_s
           u"다른 컴퓨터의 누리빗을 모두 종료한 뒤 다시 시도하세요."_s;
}

QByteArray readWhole(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool writeWhole(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
}

}

std::optional<BackupTool::Mode> BackupTool::parseArguments(const QStringList &arguments)
{
    // The program passes " SERVERUP" and the like; blanks and case do not matter.
    const QString line = arguments.join(u' ').trimmed().toUpper();
    if (line.isEmpty())
        return Mode::HardDisk;
    if (line == u"SERVERUP"_s)
        return Mode::Server;
    if (line == u"AS"_s)
        return Mode::AfterService;
    if (line == u"UNZIP"_s)
        return Mode::Restore;
    return std::nullopt;
}

BackupTool::BackupTool(BackupToolUi ui)
    : m_ui(std::move(ui))
    , m_busyTimeoutMs(kBusyTimeoutMs)
{
}

int BackupTool::run(const QStringList &arguments)
{
    const std::optional<Mode> mode = parseArguments(arguments);
    if (!mode) {
        MsgWarn(u"알 수 없는 실행 방법입니다: "_s + arguments.join(u' ')
                    + u"\r\n누리빗 프로그램의 메뉴에서 실행하세요."_s,
                u"데이터압축"_s);
        return 2;
    }
    const bool done = *mode == Mode::Restore ? restore() : backUp(*mode);
    return done ? 0 : 1;
}

void BackupTool::progress(int percent, const QString &step)
{
    if (m_ui.progress)
        m_ui.progress(percent, step);
}

void BackupTool::finish()
{
    if (m_ui.done)
        m_ui.done();
}

bool BackupTool::waitForProgramExit(ProgramExitWait &program, QString *refusal)
{
    const QString waiting = u"누리빗 프로그램이 종료되기를 기다리는 중입니다..."_s;
    progress(BackupToolUi::kWaiting, waiting);
    bool cancelled = false;
    const bool held = program.acquire(m_programWaitMs, [this, &waiting, &cancelled](int) {
        cancelled = m_ui.cancelled && m_ui.cancelled();
        if (!cancelled)
            progress(BackupToolUi::kWaiting, waiting);
        return !cancelled;
    });
    if (held || cancelled)
        return held;
    *refusal = program.programStillRunning()
                   ? u"누리빗 프로그램이 아직 실행 중입니다.\r\n프로그램을 종료한 뒤 다시 시도하세요."_s
                   : u"프로그램 폴더에 잠금 파일을 만들 수 없습니다.\r\n"_s + BackupLocations::programLockFile();
    return false;
}

bool BackupTool::stop()
{
    finish();
    return false;
}

bool BackupTool::backUp(Mode mode, QString *file)
{
    const QString title = mode == Mode::AfterService ? kSupportTitle : kBackupTitle;
    // Every way out closes the progress window before its message.
    auto fail = [this, &title](const QString &text) {
        finish();
        MsgWarn(text, title);
        return false;
    };

    // The shop's data is on the database server: the file left in the
    // program folder is the stand-alone shop it was moved from, and a
    // backup of it would not hold today's data.
    if (InstalledServer().isSet())
        return fail(kOnServer);
    const QString live = BackupLocations::mainDatabaseFile();
    if (live.isEmpty())
        return fail(kNoLocation);
    if (!QFileInfo(live).isFile())
        return fail(u"데이터베이스 파일이 없습니다.\r\n"_s + live);
    if (const MainFilePlace::Refusal why = MainFilePlace::refusal(live); !why.isEmpty())
        return fail(why.text);

    ProgramExitWait program(BackupLocations::programLockFile());
    if (QString refusal; !waitForProgramExit(program, &refusal))
        return refusal.isEmpty() ? stop() : fail(refusal);

    QString folder;
    switch (mode) {
    case Mode::Server: folder = BackupLocations::serverBackupFolder(); break;
    case Mode::AfterService: folder = BackupLocations::supportFolder(); break;
    default:
        folder = m_ui.chooseFolder ? m_ui.chooseFolder(BackupLocations::lastHardDiskFolder()) : QString();
        if (folder.isEmpty())
            return stop();
        break;
    }
    if (!BackupLocations::makeFolder(folder))
        return fail(u"백업 폴더를 만들 수 없습니다.\r\n"_s + folder);

    QTemporaryDir work;
    if (!work.isValid())
        return fail(u"작업 폴더를 만들 수 없습니다.\r\n"_s + work.errorString());
    const QString copy = work.filePath(u"dbMain.db"_s);

    progress(20, u"데이터베이스를 복사하는 중입니다..."_s);
    QString engineText;
    switch (DatabaseSnapshot::take(live, copy, m_busyTimeoutMs, &engineText)) {
    case DatabaseSnapshot::Taken: break;
    case DatabaseSnapshot::Missing: return fail(u"데이터베이스 파일이 없습니다.\r\n"_s + live);
    case DatabaseSnapshot::Busy: return fail(busyText());
    case DatabaseSnapshot::Damaged:
        return fail(u"데이터베이스가 손상되어 백업할 수 없습니다.\r\n"_s + engineText);
    case DatabaseSnapshot::Failed:
        return fail(u"데이터베이스를 복사하지 못했습니다.\r\n"_s + engineText);
    }

    progress(50, u"복사한 데이터베이스를 검사하는 중입니다..."_s);
    int version = 0;
    QString problem;
    if (!DatabaseCheck::inspect(copy, false, &version, &problem))
        return fail(u"데이터베이스에 문제가 있어 백업하지 못했습니다.\r\n"_s + problem);

    progress(70, u"백업 파일을 만드는 중입니다..."_s);
    const QString target =
        BackupLocations::newBackupFile(folder, mode == Mode::AfterService ? u"AS_"_s : QString());
    BackupArchive::Description description;
    description.kind = kindOf(mode);
    description.created = stamp();
    description.database = QFileInfo(live).fileName();
    description.schemaVersion = version;
    QString error;
    if (!BackupArchive::write(target, readWhole(copy), description, &error))
        return fail(error);

    progress(90, u"백업 파일을 확인하는 중입니다..."_s);
    BackupArchive::Description readBack;
    QByteArray bytes;
    if (!BackupArchive::read(target, &readBack, &bytes, &error)) {
        QFile::remove(target);
        return fail(u"만든 백업 파일을 다시 읽지 못했습니다.\r\n"_s + error);
    }

    progress(100, u"백업을 마쳤습니다."_s);
    finish();
    if (mode == Mode::HardDisk)
        BackupLocations::rememberHardDiskFolder(folder);
    if (file)
        *file = target;
    if (mode == Mode::AfterService) {
        MsgInfo(u"A/S접수용 데이터 파일을 만들었습니다.\r\n이 파일을 지원 담당자에게 보내 주세요.\r\n"_s + target,
                title);
        ShellOpen(folder);
    } else {
        MsgInfo(u"데이터 백업이 완료되었습니다.\r\n"_s + target, title);
    }
    return true;
}

bool BackupTool::restore(QString *keptFile)
{
    auto fail = [this](const QString &text) {
        finish();
        MsgWarn(text, kRestoreTitle);
        return false;
    };

    if (InstalledServer().isSet())
        return fail(kOnServer + kUnchanged);
    const QString live = BackupLocations::mainDatabaseFile();
    if (live.isEmpty())
        return fail(kNoLocation);
    if (!QFileInfo(QFileInfo(live).absolutePath()).isDir())
        return fail(u"데이터베이스 폴더가 없습니다.\r\n"_s + QFileInfo(live).absolutePath());
    if (const MainFilePlace::Refusal why = MainFilePlace::refusal(live); !why.isEmpty())
        return fail(why.text);

    ProgramExitWait program(BackupLocations::programLockFile());
    if (QString refusal; !waitForProgramExit(program, &refusal))
        return refusal.isEmpty() ? stop() : fail(refusal);

    const QString chosen = m_ui.chooseBackupFile
                               ? m_ui.chooseBackupFile(BackupLocations::serverBackupFolder())
                               : QString();
    if (chosen.isEmpty())
        return stop();

    // Everything about the chosen backup is checked before anything is touched.
    progress(10, u"백업 파일을 읽는 중입니다..."_s);
    BackupArchive::Description description;
    QByteArray bytes;
    QString error;
    if (!BackupArchive::read(chosen, &description, &bytes, &error))
        return fail(u"선택한 파일로 복구할 수 없습니다.\r\n"_s + error + kUnchanged);

    progress(30, u"백업 데이터를 검사하는 중입니다..."_s);
    QTemporaryDir work;
    if (!work.isValid())
        return fail(u"작업 폴더를 만들 수 없습니다.\r\n"_s + work.errorString() + kUnchanged);
    const QString candidate = work.filePath(u"candidate.db"_s);
    if (!writeWhole(candidate, bytes))
        return fail(u"작업 폴더에 쓸 수 없습니다.\r\n"_s + candidate + kUnchanged);
    int version = 0;
    QString problem;
    if (!DatabaseCheck::inspect(candidate, true, &version, &problem))
        return fail(u"선택한 파일로 복구할 수 없습니다.\r\n"_s + problem + kUnchanged);
    if (version != description.schemaVersion)
        return fail(u"선택한 파일로 복구할 수 없습니다.\r\n백업 파일이 손상되었습니다."_s + kUnchanged);

    finish();
    if (MsgYesNo(u"선택한 백업으로 현재 데이터를 바꿉니다.\r\n백업 일시 : "_s + description.created
                     + u"\r\n바꾸기 전의 데이터는 따로 보관합니다.\r\n계속하시겠습니까?"_s,
                 kRestoreTitle, true)
        != vbYes)
        return false;

    // Keep what is about to be replaced, as a backup that can be restored.
    progress(50, u"현재 데이터를 보관하는 중입니다..."_s);
    const QString keepFolder = BackupLocations::serverBackupFolder();
    if (!BackupLocations::makeFolder(keepFolder))
        return fail(u"백업 폴더를 만들 수 없습니다.\r\n"_s + keepFolder + kUnchanged);
    DatabaseSwap swap(live, m_busyTimeoutMs);
    QString kept;
    if (swap.liveExists()) {
        const QString current = work.filePath(u"current.db"_s);
        QString engineText;
        QByteArray keptBytes;
        int keptVersion = 0;
        QString suffix = u"_복구전"_s;
        switch (swap.keepCopy(current, &engineText)) {
        case DatabaseSnapshot::Taken:
            keptBytes = readWhole(current);
            DatabaseCheck::inspect(current, false, &keptVersion, nullptr);
            break;
        case DatabaseSnapshot::Damaged:
            // A file the engine cannot read is kept as it is, for whoever
            // tries to rescue something from it.
            keptBytes = readWhole(live);
            suffix = u"_복구전_손상"_s;
            break;
        case DatabaseSnapshot::Missing:
            break;
        case DatabaseSnapshot::Busy:
            return fail(busyText() + kUnchanged);
        case DatabaseSnapshot::Failed:
            return fail(u"현재 데이터를 보관하지 못해 복구를 멈췄습니다.\r\n"_s + engineText + kUnchanged);
        }
        if (!keptBytes.isEmpty()) {
            kept = BackupLocations::newBackupFile(keepFolder, QString(), suffix);
            BackupArchive::Description keptDescription;
            keptDescription.kind = u"before-restore"_s;
            keptDescription.created = stamp();
            keptDescription.database = QFileInfo(live).fileName();
            keptDescription.schemaVersion = keptVersion;
            if (!BackupArchive::write(kept, keptBytes, keptDescription, &error))
                return fail(u"현재 데이터를 보관하지 못해 복구를 멈췄습니다.\r\n"_s + error + kUnchanged);
        }
    }

    progress(75, u"데이터베이스를 바꾸는 중입니다..."_s);
    switch (swap.replace(bytes, &error)) {
    case DatabaseSwap::Swapped: break;
    case DatabaseSwap::Busy: return fail(busyText() + kUnchanged);
    case DatabaseSwap::Changed:
        return fail(u"복구하는 동안 다른 곳에서 데이터가 바뀌어 복구를 멈췄습니다.\r\n"_s
                    u"다른 컴퓨터의 누리빗을 모두 종료한 뒤 다시 시도하세요."_s
                    + kUnchanged);
    case DatabaseSwap::Failed:
        return fail(u"데이터베이스를 바꾸지 못했습니다.\r\n"_s + error + kUnchanged);
    }

    progress(90, u"복구한 데이터베이스를 확인하는 중입니다..."_s);
    if (!DatabaseCheck::isSound(live, &problem)) {
        return fail(u"복구한 데이터베이스를 확인하지 못했습니다.\r\n"_s + problem
                    + (kept.isEmpty() ? QString() : u"\r\n바꾸기 전의 데이터: "_s + kept));
    }

    progress(100, u"복구를 마쳤습니다."_s);
    finish();
    if (keptFile)
        *keptFile = kept;
    MsgInfo(u"데이터 복구가 완료되었습니다."_s
                + (kept.isEmpty() ? QString() : u"\r\n바꾸기 전의 데이터는 다음 파일에 보관했습니다.\r\n"_s + kept),
            kRestoreTitle);
    return true;
}
