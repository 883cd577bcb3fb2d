// The about box: what it shows, how it closes, and the way to the desktop's
// system-information program.

#include "shell/Globals.h"
#include "shell/frmAbout.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv
{
public:
    // Tests the about dialog: its labels and buttons, a version text padded or cut to three dotted
    // numbers, closing by Return or Escape, and the button that starts a system-information
    // program. ScopedEnv replaces an environment variable for one test and, when it leaves scope,
    // puts back the old value or unsets a variable that was unset before. offerPrograms writes
    // small executable scripts into the fixture's temporary folder, and pointing PATH there
    // decides which programs the dialog can find. LaunchRecorder collects the launch requests made
    // while it lives, and msg lists the message boxes shown.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        // The initializer list reads the old value and whether the variable existed before this
        // overwrite, so the destructor has both to restore.
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was unset before is removed again, not left behind with an empty value.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept as given, so the name must outlive the object; every caller here passes
    // a string literal.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

}

class frmAboutTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Set after the base SetUp; the message box title checked below must equal this global.
        g_sAppTitle = kAppTitle;
    }

    // A folder on the search path holding fake programs of these names.
    void offerPrograms(const QStringList &names)
    {
        for (const QString &name : names) {
            // Each fake program is a shell script that exits 0, which is enough to be found on
            // PATH.
            QFile f(bin.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            // Without the owner execute bit a PATH search would pass over the file.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // The tests make this folder the whole of PATH, so a PATH search finds only the programs
    // offered here.
    QTemporaryDir bin;
};

TEST_F(frmAboutTest, ShowsTitleVersionAndPurpose)
{
    frmAbout about;
    EXPECT_EQ(about.objectName(), u"frmAbout"_s);
    EXPECT_EQ(about.windowTitle(), u"누리빗 정보"_s);
    EXPECT_EQ(about.findChild<QLabel *>(u"lblTitle"_s)->text(), u"누리빗"_s);
    // The label is a fixed prefix plus VersionText, so this check holds for whatever version the
    // application reports.
    EXPECT_EQ(about.findChild<QLabel *>(u"lblVersion"_s)->text(), u"버전 "_s + frmAbout::VersionText());
    EXPECT_EQ(about.findChild<QLabel *>(u"lblDescription"_s)->text(),
              u"\n\n    이 프로그램은 헤어샵 회원포인트/고객관리 업무 전산관리를\n\n"_s
              u"    목적으로 로벨소프트에서 제작한 프로그램입니다."_s);
    EXPECT_EQ(about.findChild<QLabel *>(u"lblDisclaimer"_s)->text(), QString());
    EXPECT_EQ(about.findChild<QPushButton *>(u"cmdOK"_s)->text(), u"확인"_s);
    EXPECT_EQ(about.findChild<QPushButton *>(u"cmdSysInfo"_s)->text(), u"시스템 정보(&S)..."_s);
    EXPECT_NE(about.findChild<QLabel *>(u"picIcon"_s), nullptr);
}

TEST_F(frmAboutTest, VersionHasThreeNumbers)
{
    // The application version is process-wide, so it is saved here and restored at the end for
    // later tests.
    const QString before = QCoreApplication::applicationVersion();
    const struct {
        QString set;
        QString shown;
    } cases[] = {
        {u"2"_s, u"2.0.0"_s},
        {u"2.3"_s, u"2.3.0"_s},
        {u"2.3.4"_s, u"2.3.4"_s},
        {u"2.3.4.5"_s, u"2.3.4"_s},
    };
    for (const auto &c : cases) {
        QCoreApplication::setApplicationVersion(c.set);
        EXPECT_EQ(frmAbout::VersionText(), c.shown) << c.set.toStdString();
    }
    // With no version set the text still has exactly two dots; which numbers appear is left open.
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(frmAbout::VersionText().count(u'.'), 2);
    QCoreApplication::setApplicationVersion(before);
}

TEST_F(frmAboutTest, EnterAndEscapeClose)
{
    // Each key gets a fresh dialog, so the close caused by Return cannot affect the Escape check.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        frmAbout about;
        bool closed = false;
        // The handler runs once exec has shown the dialog modally, so the key reaches a visible
        // window and exec can return.
        OnNextModal([&](QWidget *w) {
            QTest::keyClick(w, Qt::Key(key));
            closed = !w->isVisible();
        });
        about.exec();
        EXPECT_TRUE(closed) << key;
    }
}

TEST_F(frmAboutTest, NoSystemInformationProgramIsSaidSo)
{
    // PATH is only the empty temporary folder, so no system-information program can be found.
    ScopedEnv path("PATH", bin.path().toLocal8Bit());
    LaunchRecorder launches;
    frmAbout about;
    about.show();
    msg.expect(u"MsgBox"_s, u"지금은 시스템 정보를 사용할 수 없습니다."_s);
    // The click must raise exactly one box, launch nothing and leave the about box open.
    QTest::mouseClick(about.findChild<QPushButton *>(u"cmdSysInfo"_s), Qt::LeftButton);
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_TRUE(about.isVisible()) << "the about box stays open";
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
    // The low four bits of the style pick the button set; masking drops the icon and other flags.
    EXPECT_EQ(msg.boxes()[0].style & 0x0F, vbOKOnly);
}

TEST_F(frmAboutTest, StartsTheDesktopsOwnProgramFirst)
{
    // All three programs are present, so the one launched shows which the dialog prefers for each
    // desktop value.
    offerPrograms({u"hardinfo"_s, u"gnome-control-center"_s, u"kinfocenter"_s});
    ScopedEnv path("PATH", bin.path().toLocal8Bit());
    const struct {
        QByteArray desktop;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"GNOME", u"gnome-control-center"_s, {u"info-overview"_s}},
        {"ubuntu:GNOME", u"gnome-control-center"_s, {u"info-overview"_s}},
        {"KDE", u"kinfocenter"_s, {}},
        {"LXQt", u"hardinfo"_s, {}},
    };
    // "ubuntu:GNOME" is a colon-separated list, and the GNOME program is still expected; for LXQt
    // no desktop program applies and the remaining one is used.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.desktop.toStdString());
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
        LaunchRecorder launches;
        frmAbout about;
        // Called directly instead of through the button, so the dialog never needs to be shown.
        about.StartSysInfo();
        ASSERT_EQ(launches.requests().size(), 1);
        EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Program);
        // The target is the full path inside the folder, so the program must be located through
        // PATH before launching.
        EXPECT_EQ(launches.requests()[0].target, bin.filePath(c.program));
        EXPECT_EQ(launches.requests()[0].arguments, c.arguments);
    }
    // Across every case no message box may appear.
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(frmAboutTest, ProgramThatWillNotStartIsSaidSo)
{
    offerPrograms({u"hardinfo"_s});
    ScopedEnv path("PATH", bin.path().toLocal8Bit());
    // A desktop value that matches no desktop program, leaving the one offered program as the only
    // candidate.
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "X");
    // Built with false; the test expects one attempted launch followed by the unavailable message.
    LaunchRecorder launches(false);
    frmAbout about;
    msg.expect(u"MsgBox"_s, u"지금은 시스템 정보를 사용할 수 없습니다."_s);
    about.StartSysInfo();
    EXPECT_EQ(launches.requests().size(), 1);
}
