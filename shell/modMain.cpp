#include "shell/modMain.h"

#include "platform/InstallSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "records/modAdoDB.h"
#include "records/modConvert.h"
#include "records/modReportDB.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"
#include "shell/modNTDrv.h"
#include "shell/modOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

std::function<void()> s_firstRunDialog;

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

    g_sDBPath = GetAppSetting(u"DB경로"_s);
    if (g_sDBPath.isEmpty())
        SetDBPath(ProgramPath(u"DBS"_s));
    else
        g_sDBMainFile = GetAppSetting(u"DataBaseMain"_s);

    if (!folderExists(g_sDBPath)) {
        bool found = false;
        if (g_iCSType == 1) {
            const QString serverPath = GetAppSetting(u"네트웍경로"_s);
            const QString storedDrive = GetAppSetting(u"네트웍드라이브"_s);
            if (!serverPath.isEmpty() && !storedDrive.isEmpty()) {
                const QString drive = AutoConnectNTDrv(serverPath, QString());
                if (!drive.isEmpty()) {
                    found = true;
                    if (drive != storedDrive) {
                        SetDBPath(drive + u"/DBS"_s);
                        SaveAppSetting(u"네트웍드라이브"_s, drive);
                    }
                }
            }
        }
        if (!found) {
            MsgWarn(u"데이터베이스 파일 경로가 없어졌거나 옮겨졌습니다.\r\n데이터베이스 파일 경로를 확인하세요.\r\n"_s
                        + g_sDBPath,
                    u"파일 경로 오류"_s);
            return false;
        }
    }

    g_sReportDBFile = ReportCopyPath();

    if (g_sDBMainFile.isEmpty()) {
        g_sDBMainFile = g_sDBPath + u'/' + kMainDBFileName;
        SaveAppSetting(u"DataBaseMain"_s, g_sDBMainFile);
    }
    if (!fileExists(g_sDBMainFile)) {
        MsgWarn(u"메인DB파일이 없어졌거나 옮겨졌습니다.\r\n메인DB파일을 확인하세요.\r\n"_s + g_sDBMainFile,
                u"파일 오류"_s);
        return false;
    }

    if (!CreateRPTFile())
        return false;

    // Where the backup program finds the database.
    SaveSetting(u"Backup"_s, u"DB경로"_s, u"경로"_s, g_sDBPath + u'/');

    g_cnMain = NewConnection(u"main"_s);
    if (!OpenAdoConnection(g_cnMain, g_sDBMainFile, InstallSettings::dataBasePassword(), DbContent::MainDatabase))
        return false;

    return ReadOptions();
}

void DestroyApp()
{
    g_oPrint.reset();
    CloseAdoObject(g_cnMain);
    CloseRPTFile();
    if (!g_sReportDBFile.isEmpty() && QFileInfo::exists(g_sReportDBFile))
        ShowUnexpectedError(kErrFileAccess, u"DestroyApp"_s, u"modMain"_s);
}

void CheckUserInfo()
{
    RecordsetPtr rs;
    const bool registered = OpenAdoRecordset(g_cnMain, rs, u"SELECT * FROM 사용자정보"_s) && !rs->eof();
    CloseAdoObject(rs);
    if (!registered && s_firstRunDialog)
        s_firstRunDialog();
}

void LoadLoginBG(QWidget *window)
{
    if (!window)
        return;
    const QString file = ProgramPath(u"Image/loginbg.jpg"_s);
    if (!QFileInfo::exists(file))
        return;
    const QPixmap picture(file);
    if (picture.isNull())
        return;
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, QBrush(picture));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
}

void SetFirstRunDialog(std::function<void()> dialog)
{
    s_firstRunDialog = std::move(dialog);
}
