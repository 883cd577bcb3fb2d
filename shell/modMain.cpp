#include "shell/modMain.h"

#include "platform/InstallSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "records/AdoConnection.h"
#include "records/modConvert.h"
#include "records/modOption.h"
#include "records/modReportDB.h"
#include "records/ServerPlace.h"
#include "records/writeunit/WriteHold.h"
#include "records/modSchema.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"
#include "shell/FrmNTSetup.h"
#include "shell/Globals.h"
#include "shell/modAuthority.h"
#include "shell/modBackUp.h"
#include "shell/modNTDrv.h"
#include "shell/modOptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::function<void()> s_firstRunDialog;
std::function<void()> s_damagedDatabaseHandler;
std::unique_ptr<BackgroundPageCheck> s_pageCheck;
bool s_damageHandled = false;

// The check has ended: a sound file (or one the check could not read)
// takes writes from now on; a damaged one never again in this run, and the
// user is told at once (once per run).
void onPageCheckEnded()
{
    if (!s_pageCheck)
        return;
    const BackgroundPageCheck::Outcome outcome = s_pageCheck->outcome();
    if (outcome == BackgroundPageCheck::Outcome::Running)
        return;
    if (outcome != BackgroundPageCheck::Outcome::Damaged) {
        ReleaseWrites(g_cnMain);
        return;
    }
    if (s_damageHandled)
        return;
    s_damageHandled = true;
    BlockWrites(g_cnMain, u"데이터베이스가 손상되어 저장하지 않았습니다. 백업한 데이터로 복구하십시오.\r\n"_s
                              + s_pageCheck->problem());
    if (s_damagedDatabaseHandler)
        s_damagedDatabaseHandler();
}

// A write that meets the running check waits for it, with the hourglass.
void awaitPageCheck()
{
    const bool waiting = MainPageCheckOutcome() == BackgroundPageCheck::Outcome::Running
                         && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (s_pageCheck)
        s_pageCheck->wait();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    onPageCheckEnded();
}

// An upgrade rebuilds tables at this start, and missing indexes are made:
// neither may write into a damaged file, so such a database waits for the
// check. False when the start must end (the damage handler has told the
// user and offered the restore).
bool pagesSoundForUpgrade()
{
    int version = kCurrentSchemaVersion;
    if (!Schema::recogniseMainDatabase(g_cnMain, &version, nullptr)
        || (version >= kCurrentSchemaVersion && Schema::indexesMaintained(g_cnMain)))
        return true;
    return WaitForMainPageCheck() != BackgroundPageCheck::Outcome::Damaged;
}

void startPageCheck()
{
    // The check's thread must end while Qt is still there: after a start
    // that ends early, the program returns from main() with the check still
    // reading, and Qt SQL would be torn down under it.
    static const bool waitsAtExit = [] {
        qAddPostRoutine([] { s_pageCheck.reset(); });
        return true;
    }();
    Q_UNUSED(waitsAtExit);
    s_damageHandled = false;
    s_pageCheck = std::make_unique<BackgroundPageCheck>(g_sDBMainFile);
    // Reads go on beside the check; nothing is written into the file before
    // it has passed.
    HoldWrites(g_cnMain, awaitPageCheck);
    QObject::connect(s_pageCheck.get(), &BackgroundPageCheck::finished, s_pageCheck.get(),
                     [](BackgroundPageCheck::Outcome) { onPageCheckEnded(); });
    s_pageCheck->start();
}

// The workstation cannot reach its shop's database: the user is told why
// and may make the network set-up again (it takes effect at the next start).
// A start that did not reach the stored server (notReached: why) opens
// the set-up ready for the repair.
void offerNetworkSetup(const QString &why, std::optional<DbEngine::Fault> notReached = std::nullopt)
{
    if (MsgYesNo(why + u"\r\n\r\n네트워크 설정을 하시겠습니까?"_s, u"서버 연결 오류"_s, true) == vbYes) {
        FrmNTSetup setup;
        if (notReached)
            setup.setNotReached(*notReached);
        setup.exec();
    }
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void setupGridDefaults()
{
    g_dGridRowHeight = ValNumber(GetAppSetting(u"그리드줄높이"_s, u"14"_s));
    g_iGridFontSize = ToWholeNumber<short>(ValNumber(GetAppSetting(u"그리드글자크기"_s, u"10"_s))).value_or(10);
}

}

bool InitApp()
{
    g_sAppTitle = kAppTitle;
    // Every window the program opens for the user goes through the rights.
    InstallAccessCheck();

    g_oPrint = CreateSpreadPrinter();
    if (!g_oPrint) {
        // The component is reported where it is made and where it is first
        // used; the program goes on without printing.
        const ErrInfo err{429, u"ActiveX 구성 요소는 개체를 만들 수 없습니다."_s};
        ShowUnexpectedError(err, u"InitApp"_s, u"modMain"_s);
        ShowUnexpectedError(kErrNoObject, u"InitApp"_s, u"modMain"_s);
    } else {
        g_oPrint->Init(g_sAppTitle);
    }

    g_bRingvuEnabled = false;

    g_sOutputPath = ProgramPath(u"RPT"_s);
    if (!folderExists(g_sOutputPath)) {
        MsgWarn(u"출력 파일 경로가 없어졌거나 옮겨졌습니다.\r\n출력 파일 경로를 확인하세요.\r\n"_s + g_sOutputPath,
                u"파일 경로 오류"_s);
        return false;
    }

    setupGridDefaults();
    g_sTerminalNo = GetAppSetting(u"단말기번호"_s, u"0"_s);
    g_iCSType = ToWholeNumber<short>(ValNumber(GetAppSetting(u"CSType"_s, u"0"_s))).value_or(0);

    // A client that reaches the server's database file through a folder
    // (the set-up before the database server) would open it over a network
    // mount: it is told to make its set-up again, and the set-up opens. The
    // new set-up takes effect at the next start.
    if (g_iCSType == 1) {
        const QString serverPath = GetAppSetting(u"네트웍경로"_s);
        if (IsServerFolderSetting(serverPath)) {
            MsgWarn(ServerFolderSetupText(serverPath), u"네트워크 설정"_s);
            FrmNTSetup setup;
            setup.exec();
            return false;
        }
    }

    g_sDBPath = GetAppSetting(u"DB경로"_s);
    if (g_sDBPath.isEmpty())
        SetDBPath(ProgramPath(u"DBS"_s));
    else
        g_sDBMainFile = GetAppSetting(u"DataBaseMain"_s);

    // A network installation's main database is on its server: there is no
    // database file to find, only the server's address (a client's from its
    // network set-up, the server's own from the installation settings). A
    // server that does not answer is told, and the set-up offered.
    const DbEngine::ServerAddress server = InstalledServer();
    const bool onServer = server.isSet();
    if (g_iCSType == 1 && !onServer) {
        offerNetworkSetup(u"이 컴퓨터는 네트워크 클라이언트로 설정되어 있으나 서버 경로가 없습니다."_s);
        return false;
    }
    if (onServer) {
        // The fault's own words: only a server that may be off or out of
        // reach asks to check the server computer and its network
        // (DbEngine::serverFaultText); a refusal says its cause alone.
        QString problem;
        DbEngine::Fault fault = DbEngine::Fault::None;
        if (!ServerPlace::testConnection(server, QString(), &problem, &fault)) {
            offerNetworkSetup(u"서버에 연결할 수 없습니다.\r\n서버: "_s + ServerPlace::format(server) + u"\r\n"_s
                                  + problem,
                              fault);
            return false;
        }
    }

    if (!onServer && !folderExists(g_sDBPath)) {
        MsgWarn(u"데이터베이스 파일 경로가 없어졌거나 옮겨졌습니다.\r\n데이터베이스 파일 경로를 확인하세요.\r\n"_s
                    + g_sDBPath,
                u"파일 경로 오류"_s);
        return false;
    }

    g_sReportDBFile = ReportCopyPath();

    if (g_sDBMainFile.isEmpty()) {
        g_sDBMainFile = g_sDBPath + u'/' + kMainDBFileName;
        SaveAppSetting(u"DataBaseMain"_s, g_sDBMainFile);
    }
    if (!onServer && !fileExists(g_sDBMainFile)) {
        MsgWarn(u"메인DB파일이 없어졌거나 옮겨졌습니다.\r\n메인DB파일을 확인하세요.\r\n"_s + g_sDBMainFile,
                u"파일 오류"_s);
        return false;
    }

    if (!CreateRPTFile())
        return false;

    // Where the backup program finds the database.
    SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, g_sDBPath + u'/');

    if (!OpenMainDatabase(g_cnMain, u"main"_s))
        return false;
    // Damaged pages are found before anything writes; the check reads the
    // whole file, so the start goes on beside it, and a write (ReadOptions
    // writes an option that a database lacks) waits for it. The server keeps
    // its own pages.
    if (!onServer) {
        startPageCheck();
        if (!pagesSoundForUpgrade())
            return false;
    }

    return ReadOptions();
}

void DestroyApp()
{
    // The shutdown may come from inside the check's own signal (a restore
    // chosen on its news): the check is deleted once that has returned.
    if (s_pageCheck) {
        s_pageCheck->wait();
        s_pageCheck.release()->deleteLater();
    }
    BlockWrites(QSqlDatabase(), QString());
    g_oPrint.reset();
    CloseAdoObject(g_cnMain);
    CloseRPTFile();
    if (!g_sReportDBFile.isEmpty() && QFileInfo::exists(g_sReportDBFile))
        ShowUnexpectedError(kErrFileAccess, u"DestroyApp"_s, u"modMain"_s);
}

void CheckUserInfo()
{
    if (!ShopInfoRegistered() && s_firstRunDialog)
        s_firstRunDialog();
}

QString MainDatabasePlace()
{
    const DbEngine::ServerAddress server = InstalledServer();
    return server.isSet() ? ServerPlace::format(server) : g_sDBPath;
}

bool LoadLoginBG(QWidget *window)
{
    if (!window)
        return false;
    const QString file = ProgramPath(u"Image/loginbg.jpg"_s);
    if (!QFileInfo::exists(file))
        return false;
    const QPixmap picture(file);
    if (picture.isNull())
        return false;
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, QBrush(picture));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    return true;
}

BackgroundPageCheck::Outcome MainPageCheckOutcome()
{
    return s_pageCheck ? s_pageCheck->outcome() : BackgroundPageCheck::Outcome::NotChecked;
}

BackgroundPageCheck::Outcome WaitForMainPageCheck()
{
    if (!s_pageCheck)
        return BackgroundPageCheck::Outcome::NotChecked;
    const BackgroundPageCheck::Outcome outcome = s_pageCheck->wait();
    onPageCheckEnded();
    return outcome;
}

QString MainPageCheckProblem()
{
    return s_pageCheck ? s_pageCheck->problem() : QString();
}

bool OfferRestoreOfDamagedDatabase()
{
    if (!AskRestoreOfDamagedDatabase())
        return false;
    if (g_iCSType != 0) {
        MsgInfo(u"이기능은 서버에서만 가능합니다."_s, QString());
        return false;
    }
    return ExecRestore(1);
}

bool AskRestoreOfDamagedDatabase()
{
    return MsgYesNo(u"데이터베이스 파일이 손상되었습니다.\r\n"_s + MainPageCheckProblem()
                        + u"\r\n\r\n손상된 파일에 저장하면 자료를 더 잃을 수 있어 저장을 막았습니다.\r\n"_s
                          u"백업한 데이터로 복구하시겠습니까?"_s,
                    u"데이터베이스 손상"_s, true)
           == vbYes;
}

void SetDamagedDatabaseHandler(std::function<void()> handler)
{
    s_damagedDatabaseHandler = std::move(handler);
}

void SetFirstRunDialog(std::function<void()> dialog)
{
    s_firstRunDialog = std::move(dialog);
}
