/*
 * Runs the backup program in one of four modes: hard-disk, server and after-service backups
 * through backUp, and restore. parseArguments picks the mode from the command line and run
 * dispatches to it. Both paths refuse on a network client and choose between the stand-alone
 * SQLite file and the server database by whether InstalledServer returns a set address. They then
 * wait for the counter program's lock before touching data. A backup copies the database into a
 * temporary folder (copyFile or copyServer), packs it with BackupArchive and reads it back. A
 * restore checks the chosen archive fully, keeps the current data as a before-restore archive,
 * then replaces it (replaceFile or replaceOnServer) and checks the result. Every exit closes the
 * progress UI first, through fail, stop or finish.
 */
#include "tools/backup/BackupTool.h"

#include "platform/Clock.h"
#include "platform/Shell.h"
#include "records/MainFilePlace.h"
#include "records/AdoConnection.h"
#include "records/modSchema.h"
#include "records/ServerPlace.h"
#include "screenkit/modMsgBox.h"
#include "tools/backup/BackupArchive.h"
#include "tools/backup/BackupLocations.h"
#include "tools/backup/DatabaseCheck.h"
#include "tools/backup/DatabaseSnapshot.h"
#include "tools/backup/DatabaseSwap.h"
#include "tools/backup/ProgramExitWait.h"
#include "tools/backup/ServerDump.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString kBackupTitle = u"데이터 백업"_s;
const QString kSupportTitle = u"데이터 A/S접수"_s;
const QString kRestoreTitle = u"데이터 복구"_s;
// Appended to restore failures up to and including a failed replacement. The two checks after a
// successful replacement leave it off, since the data has then changed.
const QString kUnchanged = u"\r\n현재 데이터는 바뀌지 않았습니다."_s;
// What a restore brings back besides the shop's records: the settings kept
// in the database.
const QString kRestoredSettings = u"로그인 암호, 관리자 암호와 사용 권한 설정도 백업할 때의 것으로 돌아갑니다."_s;
// Shown when databaseFolder finds no stored path.
const QString kNoLocation =
    u"데이터베이스 위치를 알 수 없습니다.\r\n누리빗 프로그램을 한 번 실행한 뒤 다시 시도하세요."_s;

const QString kOnClient =
    u"이기능은 서버에서만 가능합니다.\r\n"_s
    u"이 컴퓨터는 네트워크 클라이언트로 설정되어 있습니다. "_s
    u"데이터 백업과 복구는 서버 컴퓨터에서 하세요."_s;
const QString kServerDumpHere =
    u"선택한 파일은 데이터베이스 서버(PostgreSQL)에 있던 데이터의 백업이어서 "_s
    u"이 컴퓨터의 데이터 파일로 복구할 수 없습니다.\r\n서버 컴퓨터에서 복구하세요."_s;
const QString kFileBackupOnServer =
    u"선택한 파일은 단독 설치(이 컴퓨터의 데이터 파일)의 백업이어서 "_s
    u"데이터베이스 서버(PostgreSQL)의 데이터로 복구할 수 없습니다."_s;

// The same layout the archive's "created" field is documented to hold.
QString stamp()
{
    return Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Every mode other than Server and AfterService, HardDisk included, gives "hard".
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

// Gives an empty array when the file cannot be opened, so copyServer treats an empty result as a
// read failure.
QByteArray readWhole(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// True only when the file opens, its permissions are set, every byte is written and the flush
// succeeds. A short write counts as failure.
bool writeWhole(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    // Owner-only before the shop's data goes in.
    return out.open(QIODevice::WriteOnly) && out.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
           && out.write(bytes) == bytes.size() && out.flush();
}

QString serverDumpBusyText()
{
    return u"다른 컴퓨터의 누리빗이 데이터베이스를 사용하고 있어 기다리다 멈췄습니다.\r\n"_s
           u"다른 컴퓨터의 누리빗을 모두 종료한 뒤 다시 시도하세요."_s;
}

QString unreachableText(const DbEngine::ServerAddress &server, const QString &why)
{
    return u"서버의 데이터베이스에 연결할 수 없습니다.\r\n서버: "_s + ServerPlace::format(server) + u"\r\n"_s + why;
}

}

// For example " serverup" becomes "SERVERUP" and selects Server. "server up" becomes "SERVER UP"
// and is refused, because the blank inside stays.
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

// Exit code 2 for unknown arguments, 0 for success, 1 for any failure or cancellation.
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

// True once the lock is held. On cancellation it returns false and leaves refusal empty, so the
// caller stops without a message. Otherwise refusal says whether the program still runs or the
// lock file cannot be made.
bool BackupTool::waitForProgramExit(ProgramExitWait &program, QString *refusal)
{
    const QString waiting = u"누리빗 프로그램이 종료되기를 기다리는 중입니다..."_s;
    progress(BackupToolUi::kWaiting, waiting);
    bool cancelled = false;
    // The callback ignores its int argument. It re-shows the waiting step on each call, and
    // returning false ends the wait early.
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

// The silent way out for cancellations: the progress window closes and no message is shown.
bool BackupTool::stop()
{
    finish();
    return false;
}

bool BackupTool::fail(const QString &text, const QString &title)
{
    // Every way out closes the progress window before its message.
    finish();
    MsgWarn(text, title);
    return false;
}

// Snapshots the live file into workFolder/dbMain.db and inspects that copy, never the live file.
// Each failure sets problem for the caller to show. kind, created, size and sha256 are left to
// backUp and BackupArchive::write.
bool BackupTool::copyFile(const QString &live, const QString &workFolder, QByteArray *payload,
                          BackupArchive::Description *description, QString *problem)
{
    const QString copy = workFolder + u"/dbMain.db"_s;
    progress(20, u"데이터베이스를 복사하는 중입니다..."_s);
    QString engineText;
    // Busy is reported once the snapshot has waited m_busyTimeoutMs for other users of the
    // database.
    switch (DatabaseSnapshot::take(live, copy, m_busyTimeoutMs, &engineText)) {
    case DatabaseSnapshot::Taken: break;
    case DatabaseSnapshot::Missing: *problem = u"데이터베이스 파일이 없습니다.\r\n"_s + live; return false;
    case DatabaseSnapshot::Busy: *problem = busyText(); return false;
    case DatabaseSnapshot::Damaged:
        *problem = u"데이터베이스가 손상되어 백업할 수 없습니다.\r\n"_s + engineText;
        return false;
    case DatabaseSnapshot::Failed:
        *problem = u"데이터베이스를 복사하지 못했습니다.\r\n"_s + engineText;
        return false;
    }

    progress(50, u"복사한 데이터베이스를 검사하는 중입니다..."_s);
    int version = 0;
    QString why;
    if (!DatabaseCheck::inspect(copy, false, &version, &why)) {
        *problem = u"데이터베이스에 문제가 있어 백업하지 못했습니다.\r\n"_s + why;
        return false;
    }
    *payload = readWhole(copy);
    // Only the file name is stored: a live path ending in /dbMain.db gives "dbMain.db".
    description->database = QFileInfo(live).fileName();
    description->schemaVersion = version;
    return true;
}

// showSteps is false when replaceOnServer keeps the current data, so its 20 and 50 steps do not
// appear inside the restore's 50 to 75 range.
bool BackupTool::copyServer(const DbEngine::ServerAddress &server, int liveVersion, const QString &dumpFile,
                            QByteArray *payload, BackupArchive::Description *description, QString *problem,
                            bool showSteps)
{
    if (showSteps)
        progress(20, u"서버의 데이터베이스를 내려받는 중입니다..."_s);
    const ServerDump dump(m_pg, m_busyTimeoutMs);
    QString why;
    switch (dump.take(server, dumpFile, &why)) {
    case ServerDump::Done: break;
    case ServerDump::Busy: *problem = serverDumpBusyText(); return false;
    // Any outcome other than Done or Busy passes the dump's own text through.
    default: *problem = why; return false;
    }

    if (showSteps)
        progress(50, u"내려받은 데이터베이스를 검사하는 중입니다..."_s);
    int version = 0;
    if (dump.inspect(dumpFile, &version, &why) != ServerDump::Done) {
        *problem = u"데이터베이스에 문제가 있어 백업하지 못했습니다.\r\n"_s + why;
        return false;
    }
    // The schema the dump holds is the one the server's database has.
    if (version != liveVersion) {
        *problem = u"데이터베이스에 문제가 있어 백업하지 못했습니다.\r\n"_s
                   u"백업하는 동안 데이터베이스의 버전이 바뀌었습니다."_s;
        // liveVersion comes from checkDatabase before the dump. A dump holding another version
        // means the schema changed in between, so the copy is refused.
        return false;
    }
    *payload = readWhole(dumpFile);
    if (payload->isEmpty()) {
        *problem = u"내려받은 데이터베이스를 읽지 못했습니다.\r\n"_s + dumpFile;
        return false;
    }
    // Marks the payload as a server dump, so restore later accepts it only where a server is
    // installed.
    description->engine = BackupArchive::kServerEngine;
    description->database = server.database;
    description->schemaVersion = version;
    return true;
}

bool BackupTool::backUp(Mode mode, QString *file)
{
    const QString title = mode == Mode::AfterService ? kSupportTitle : kBackupTitle;

    // A client's data is the server's: the server workstation keeps it.
    if (BackupLocations::isNetworkClient())
        return fail(kOnClient, title);
    // A set address means this workstation serves the shop's database from the server, and every
    // later step takes the server path.
    const DbEngine::ServerAddress server = InstalledServer();
    const QString live = BackupLocations::mainDatabaseFile();
    // On the server workstation the file left in the program folder is the
    // stand-alone shop it was moved from: the server's database is backed up.
    if (!server.isSet()) {
        // The file checks apply only to the stand-alone case; on the server the file in the
        // program folder is not what gets backed up.
        if (live.isEmpty())
            return fail(kNoLocation, title);
        if (!QFileInfo(live).isFile())
            return fail(u"데이터베이스 파일이 없습니다.\r\n"_s + live, title);
        if (const MainFilePlace::Refusal why = MainFilePlace::refusal(live); !why.isEmpty())
            return fail(why.text, title);
    }

    // Nothing is copied while the counter program holds its lock; the wait comes after all checks
    // that need no data.
    ProgramExitWait program(BackupLocations::programLockFile());
    if (QString refusal; !waitForProgramExit(program, &refusal))
        return refusal.isEmpty() ? stop() : fail(refusal, title);
    // The server answers with this installation's password and holds the
    // program's database, before the user is asked where to keep it.
    int liveVersion = 0;
    // Also yields liveVersion, which copyServer compares with the dumped schema.
    if (QString why; server.isSet() && !ServerPlace::checkDatabase(server, &liveVersion, &why))
        return fail(unreachableText(server, why), title);

    QString folder;
    switch (mode) {
    case Mode::Server: folder = BackupLocations::serverBackupFolder(); break;
    case Mode::AfterService: folder = BackupLocations::supportFolder(); break;
    default:
        // Only hard-disk backups ask the user for a folder, starting in the last one used. An
        // empty answer, or no chooser, is a silent cancel.
        folder = m_ui.chooseFolder ? m_ui.chooseFolder(BackupLocations::lastHardDiskFolder()) : QString();
        if (folder.isEmpty())
            return stop();
        break;
    }
    if (!BackupLocations::makeFolder(folder))
        return fail(u"백업 폴더를 만들 수 없습니다.\r\n"_s + folder, title);

    // The working copy lives here and is removed with the QTemporaryDir when backUp returns, on
    // every path.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(u"작업 폴더를 만들 수 없습니다.\r\n"_s + work.errorString(), title);

    BackupArchive::Description description;
    QByteArray payload;
    QString problem;
    const bool copied = server.isSet()
                            ? copyServer(server, liveVersion, work.filePath(u"dbMain.dump"_s), &payload, &description,
                                         &problem, true)
                            : copyFile(live, work.path(), &payload, &description, &problem);
    if (!copied)
        return fail(problem, title);

    progress(70, u"백업 파일을 만드는 중입니다..."_s);
    // After-service files get an "AS_" prefix. newBackupFile adds "_2", "_3" when the timestamped
    // name already exists.
    const QString target =
        BackupLocations::newBackupFile(folder, mode == Mode::AfterService ? u"AS_"_s : QString());
    description.kind = kindOf(mode);
    description.created = stamp();
    QString error;
    if (!BackupArchive::write(target, payload, description, &error))
        return fail(error, title);

    progress(90, u"백업 파일을 확인하는 중입니다..."_s);
    BackupArchive::Description readBack;
    QByteArray bytes;
    // The finished archive is read back with the same checks a restore uses. A file that fails
    // them is deleted, so no unreadable backup stays behind.
    if (!BackupArchive::read(target, &readBack, &bytes, &error)) {
        QFile::remove(target);
        return fail(u"만든 백업 파일을 다시 읽지 못했습니다.\r\n"_s + error, title);
    }

    progress(100, u"백업을 마쳤습니다."_s);
    finish();
    // The hard-disk folder is remembered only after a backup there has fully succeeded.
    if (mode == Mode::HardDisk)
        BackupLocations::rememberHardDiskFolder(folder);
    if (file)
        *file = target;
    if (mode == Mode::AfterService) {
        MsgInfo(u"A/S접수용 데이터 파일을 만들었습니다.\r\n이 파일을 지원 담당자에게 보내 주세요.\r\n"_s + target,
                title);
        // Opens the support folder so the user can find the file to send.
        ShellOpen(folder);
    } else {
        MsgInfo(u"데이터 백업이 완료되었습니다.\r\n"_s + target, title);
    }
    return true;
}

bool BackupTool::restore(QString *keptFile)
{
    if (BackupLocations::isNetworkClient())
        return fail(kOnClient + kUnchanged, kRestoreTitle);
    const DbEngine::ServerAddress server = InstalledServer();
    const QString live = BackupLocations::mainDatabaseFile();
    if (!server.isSet()) {
        if (live.isEmpty())
            return fail(kNoLocation, kRestoreTitle);
        // Only the folder must exist: a missing database file can still be restored into it.
        if (!QFileInfo(QFileInfo(live).absolutePath()).isDir())
            return fail(u"데이터베이스 폴더가 없습니다.\r\n"_s + QFileInfo(live).absolutePath(), kRestoreTitle);
        if (const MainFilePlace::Refusal why = MainFilePlace::refusal(live); !why.isEmpty())
            return fail(why.text, kRestoreTitle);
    }

    ProgramExitWait program(BackupLocations::programLockFile());
    if (QString refusal; !waitForProgramExit(program, &refusal))
        return refusal.isEmpty() ? stop() : fail(refusal, kRestoreTitle);
    // As a file's password is checked before it is restored: the server lets
    // this installation's role in with its password file, and what it holds
    // now is this program's database, which is kept before it is replaced.
    int liveVersion = 0;
    if (QString why; server.isSet() && !ServerPlace::checkDatabase(server, &liveVersion, &why))
        return fail(unreachableText(server, why) + kUnchanged, kRestoreTitle);

    // The file picker starts in the server backup folder, where before-restore copies are also
    // kept. An empty answer cancels silently.
    const QString chosen = m_ui.chooseBackupFile
                               ? m_ui.chooseBackupFile(BackupLocations::serverBackupFolder())
                               : QString();
    if (chosen.isEmpty())
        return stop();

    // Everything about the chosen backup is checked before anything is touched.
    const QString refused = u"선택한 파일로 복구할 수 없습니다.\r\n"_s;
    progress(10, u"백업 파일을 읽는 중입니다..."_s);
    BackupArchive::Description description;
    QByteArray bytes;
    QString error;
    // read checks magic, version, description, size and SHA-256, so any damage stops the restore
    // here.
    if (!BackupArchive::read(chosen, &description, &bytes, &error))
        return fail(refused + error + kUnchanged, kRestoreTitle);
    // A dump of the server goes only onto the server, a file only into the
    // folder: neither engine can read the other's.
    if (description.isServerDump() != server.isSet())
        return fail(refused + (server.isSet() ? kFileBackupOnServer : kServerDumpHere) + kUnchanged, kRestoreTitle);

    progress(30, u"백업 데이터를 검사하는 중입니다..."_s);
    QTemporaryDir work;
    if (!work.isValid())
        return fail(u"작업 폴더를 만들 수 없습니다.\r\n"_s + work.errorString() + kUnchanged, kRestoreTitle);
    // The archive's bytes are written to a work file so the engine that will use them can inspect
    // them before the live data is touched.
    const QString candidate = work.filePath(server.isSet() ? u"candidate.dump"_s : u"candidate.db"_s);
    if (!writeWhole(candidate, bytes))
        return fail(u"작업 폴더에 쓸 수 없습니다.\r\n"_s + candidate + kUnchanged, kRestoreTitle);
    int version = 0;
    QString problem;
    if (server.isSet()) {
        if (ServerDump(m_pg, m_busyTimeoutMs).inspect(candidate, &version, &problem) != ServerDump::Done)
            return fail(refused + problem + kUnchanged, kRestoreTitle);
    } else if (!DatabaseCheck::inspect(candidate, true, &version, &problem)) {
        return fail(refused + problem + kUnchanged, kRestoreTitle);
    }
    // The archive's recorded schema must match what the inspection found: a description saying 12
    // with contents inspecting as 11 is reported as damage.
    if (version != description.schemaVersion)
        return fail(refused + u"백업 파일이 손상되었습니다."_s + kUnchanged, kRestoreTitle);

    // On the server the question says how many sessions (the program on
    // other workstations) are on the shop's database now: a restore takes
    // their unsaved work away, and waits for none of them that holds a lock.
    QString sessionsLine;
    if (server.isSet()) {
        QString why;
        // A negative count means the server could not be asked, which is reported as unreachable.
        const int others = ServerDump::otherSessions(server, &why);
        if (others < 0)
            return fail(unreachableText(server, why) + kUnchanged, kRestoreTitle);
        sessionsLine = others == 0
                           ? u"\r\n지금 이 데이터베이스에 접속한 다른 세션은 없습니다."_s
                           : u"\r\n지금 이 데이터베이스에 접속한 다른 세션 : "_s + QString::number(others)
                                 + u"개\r\n다른 컴퓨터의 누리빗을 먼저 모두 종료하세요. "_s
                                   u"작업 중인 컴퓨터가 있으면 복구하지 않고 멈춥니다."_s;
    }
    // The progress window closes before the question. Answering no returns false with no further
    // message.
    finish();
    // The whole database comes back, the settings kept in it included: the
    // owner is told that the passwords and rights of that day return.
    if (MsgYesNo(u"선택한 백업으로 현재 데이터를 바꿉니다.\r\n백업 일시 : "_s + description.created + sessionsLine
                     + u"\r\n"_s + kRestoredSettings
                     + u"\r\n바꾸기 전의 데이터는 따로 보관합니다.\r\n계속하시겠습니까?"_s,
                 kRestoreTitle, true)
        != vbYes)
        return false;

    QString kept;
    const bool replaced = server.isSet()
                              ? replaceOnServer(server, liveVersion, candidate, description, work.path(), &kept)
                                         : replaceFile(live, bytes, work.path(), &kept);
    // replaceFile and replaceOnServer show their own failure messages, so nothing more is said
    // here.
    if (!replaced)
        return false;

    progress(100, u"복구를 마쳤습니다."_s);
    finish();
    if (keptFile)
        *keptFile = kept;
    MsgInfo(u"데이터 복구가 완료되었습니다."_s
                + (kept.isEmpty() ? QString() : u"\r\n바꾸기 전의 데이터는 다음 파일에 보관했습니다.\r\n"_s + kept),
            kRestoreTitle);
    return true;
}

bool BackupTool::replaceFile(const QString &live, const QByteArray &bytes, const QString &workFolder, QString *kept)
{
    // Keep what is about to be replaced, as a backup that can be restored.
    progress(50, u"현재 데이터를 보관하는 중입니다..."_s);
    // The current data is kept in the server backup folder, the folder the restore's file picker
    // opens.
    const QString keepFolder = BackupLocations::serverBackupFolder();
    if (!BackupLocations::makeFolder(keepFolder))
        return fail(u"백업 폴더를 만들 수 없습니다.\r\n"_s + keepFolder + kUnchanged, kRestoreTitle);
    DatabaseSwap swap(live, m_busyTimeoutMs);
    QString error;
    if (swap.liveExists()) {
        const QString current = workFolder + u"/current.db"_s;
        QString engineText;
        QByteArray keptBytes;
        int keptVersion = 0;
        QString suffix = u"_복구전"_s;
        // Taken keeps a clean snapshot with its inspected version. Damaged keeps the live file's
        // raw bytes under a "_손상" suffix. Missing keeps nothing, Busy and Failed stop the restore.
        switch (swap.keepCopy(current, &engineText)) {
        case DatabaseSnapshot::Taken:
            keptBytes = readWhole(current);
            // The inspection result is not checked; it only supplies the version for the kept
            // archive's description.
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
            return fail(busyText() + kUnchanged, kRestoreTitle);
        case DatabaseSnapshot::Failed:
            return fail(u"현재 데이터를 보관하지 못해 복구를 멈췄습니다.\r\n"_s + engineText + kUnchanged,
                        kRestoreTitle);
        }
        // When nothing was read, no archive is written and kept stays empty, which the final
        // messages test for.
        if (!keptBytes.isEmpty()) {
            *kept = BackupLocations::newBackupFile(keepFolder, QString(), suffix);
            BackupArchive::Description keptDescription;
            keptDescription.kind = u"before-restore"_s;
            keptDescription.created = stamp();
            keptDescription.database = QFileInfo(live).fileName();
            keptDescription.schemaVersion = keptVersion;
            if (!BackupArchive::write(*kept, keptBytes, keptDescription, &error))
                return fail(u"현재 데이터를 보관하지 못해 복구를 멈췄습니다.\r\n"_s + error + kUnchanged,
                            kRestoreTitle);
        }
    }

    progress(75, u"데이터베이스를 바꾸는 중입니다..."_s);
    // Changed means the live file was altered after keepCopy, so the kept copy would no longer
    // match what is replaced.
    switch (swap.replace(bytes, &error)) {
    case DatabaseSwap::Swapped: break;
    case DatabaseSwap::Busy: return fail(busyText() + kUnchanged, kRestoreTitle);
    case DatabaseSwap::Changed:
        return fail(u"복구하는 동안 다른 곳에서 데이터가 바뀌어 복구를 멈췄습니다.\r\n"_s
                    u"다른 컴퓨터의 누리빗을 모두 종료한 뒤 다시 시도하세요."_s
                        + kUnchanged,
                    kRestoreTitle);
    case DatabaseSwap::Failed:
        return fail(u"데이터베이스를 바꾸지 못했습니다.\r\n"_s + error + kUnchanged, kRestoreTitle);
    }

    progress(90, u"복구한 데이터베이스를 확인하는 중입니다..."_s);
    QString problem;
    // Past this point the data is already replaced, so the message gives the kept file's path
    // instead of saying nothing changed.
    if (!DatabaseCheck::isSound(live, &problem)) {
        return fail(u"복구한 데이터베이스를 확인하지 못했습니다.\r\n"_s + problem
                        + (kept->isEmpty() ? QString() : u"\r\n바꾸기 전의 데이터: "_s + *kept),
                    kRestoreTitle);
    }
    return true;
}

bool BackupTool::replaceOnServer(const DbEngine::ServerAddress &server, int liveVersion, const QString &dumpFile,
                                 const BackupArchive::Description &description, const QString &workFolder,
                                 QString *kept)
{
    // Keep what is about to be replaced: a dump of the server's database,
    // in a backup file that this restore takes back.
    progress(50, u"현재 데이터를 보관하는 중입니다..."_s);
    const QString keepFolder = BackupLocations::serverBackupFolder();
    if (!BackupLocations::makeFolder(keepFolder))
        return fail(u"백업 폴더를 만들 수 없습니다.\r\n"_s + keepFolder + kUnchanged, kRestoreTitle);
    BackupArchive::Description keptDescription;
    QByteArray keptBytes;
    QString problem;
    // The kept copy goes through the same dump and version check as a server backup, so a failure
    // here stops the restore before the database is replaced.
    if (!copyServer(server, liveVersion, workFolder + u"/current.dump"_s, &keptBytes, &keptDescription, &problem,
                    false))
        return fail(u"현재 데이터를 보관하지 못해 복구를 멈췄습니다.\r\n"_s + problem + kUnchanged, kRestoreTitle);
    // The kept file is written before the restore, so it exists even when the restore or the later
    // check fails.
    const QString keptFile = BackupLocations::newBackupFile(keepFolder, QString(), u"_복구전"_s);
    keptDescription.kind = u"before-restore"_s;
    keptDescription.created = stamp();
    QString error;
    if (!BackupArchive::write(keptFile, keptBytes, keptDescription, &error))
        return fail(u"현재 데이터를 보관하지 못해 복구를 멈췄습니다.\r\n"_s + error + kUnchanged, kRestoreTitle);
    *kept = keptFile;

    // One transaction on the server: it keeps the whole backup or, when
    // anything fails on the way, exactly what it held.
    progress(75, u"데이터베이스를 바꾸는 중입니다..."_s);
    switch (ServerDump(m_pg, m_busyTimeoutMs).restore(server, dumpFile, &problem)) {
    case ServerDump::Done: break;
    case ServerDump::Busy: return fail(serverDumpBusyText() + kUnchanged, kRestoreTitle);
    case ServerDump::Missing: return fail(problem + kUnchanged, kRestoreTitle);
    case ServerDump::Failed:
        return fail(u"데이터베이스를 바꾸지 못했습니다.\r\n"_s + problem + kUnchanged, kRestoreTitle);
    }

    progress(90, u"복구한 데이터베이스를 확인하는 중입니다..."_s);
    int version = 0;
    // Checks the restored database answers and holds the backup's schema version. A version text
    // is filled in when no other problem text came back.
    if (!ServerPlace::checkDatabase(server, &version, &problem) || version != description.schemaVersion) {
        if (problem.isEmpty())
            problem = u"데이터베이스의 버전이 백업과 다릅니다."_s;
        return fail(u"복구한 데이터베이스를 확인하지 못했습니다.\r\n"_s + problem + u"\r\n바꾸기 전의 데이터: "_s
                        + keptFile,
                    kRestoreTitle);
    }
    return true;
}
