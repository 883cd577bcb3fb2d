// Documents handed to the desktop on the real display, as the program hands
// them there, through the desktop's opener: whatever it answers, the help
// item leaves where the manual is in the main window's foot line and a
// report's export says where the file went, for a program that takes a file
// may show nothing (a text browser with no terminal). When no program takes
// it (the opener exits with an error), the user is told that too.

#include "tests/screen/ScreenFixture.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "tests/testkit/OutsidePrograms.h"
#include "tests/testkit/RealDisplay.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The opener's answers: no program for the file (3), the program failed
// (4), taken (0; the stand-in shows nothing).
const struct {
    int exitStatus;
    bool taken;
} kOpenerAnswers[] = {{0, true}, {3, false}, {4, false}};   // taken first: the foot line is new

class DesktopOpener : public CounterScreenTest
{
protected:
    // The spreadsheet files the exports have written so far.
    static QStringList exportedSheets()
    {
        QDir folder(ProgramPath(u"ExpExcel"_s));
        QStringList files;
        for (const QString &name : folder.entryList({u"*.XLS"_s}, QDir::Files, QDir::Name))
            files << folder.filePath(name);
        return files;
    }
};

} // namespace

TEST_F(DesktopOpener, HelpAlwaysSaysWhereTheManualIs)
{
    openMain();
    const QString path = ProgramPath(u"Doc/설명서.htm"_s);
    QFile manual(path);
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();

    for (const auto &answer : kOpenerAnswers) {
        SCOPED_TRACE(answer.exitStatus);
        msg.clear();
        StubDesktopOpener opener(answer.exitStatus);
        if (!answer.taken)
            msg.expect(u"MsgInfo"_s, u"설명서를 열 프로그램이 없습니다.\r\n설명서는 다음 위치에 있습니다.\r\n"_s
                                         + QDir::toNativeSeparators(path));
        main->menuItem(u"mnuHelp_HanDoc"_s)->trigger();
        EXPECT_EQ(opener.addresses(), QStringList{path}) << "the opener was not given the manual";
        EXPECT_EQ(msg.pending(), 0) << "the user was not told that no program took the manual";
        EXPECT_EQ(msg.boxes().size(), answer.taken ? 0 : 1);
        auto *place = main->findChild<QLabel *>(u"lblManualPlace"_s);
        ASSERT_NE(place, nullptr) << "the foot line does not say where the manual is";
        EXPECT_TRUE(place->isVisible());
        EXPECT_EQ(place->text(), u"설명서는 다음 위치에 있습니다: "_s + QDir::toNativeSeparators(path));
    }
}

TEST_F(DesktopOpener, AReportsExportAlwaysSaysWhereTheFileWent)
{
    line(u"2026-03-15"_s, u"09:05"_s, kim, 15000);
    openMain();
    main->menuItem(u"mnuList_SalebyDate"_s)->trigger();
    QWidget *report = shownWindow(u"FrmList기간매출"_s);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(WaitExposedAndActive(report));
    report->findChild<QPushButton *>(u"btnView"_s)->click();
    auto *grid = report->findChild<SpreadGrid *>(u"spList"_s);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitFor([grid] { return grid->DataRowCnt() >= 1; }));

    for (const auto &answer : kOpenerAnswers) {
        SCOPED_TRACE(answer.exitStatus);
        msg.clear();
        // A file a second: each export its own name.
        Clock::setFixed(Clock::now().addSecs(1));
        const QStringList before = exportedSheets();
        StubDesktopOpener opener(answer.exitStatus);
        msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbYes);
        msg.expect(u"MsgInfo"_s, answer.taken ? u"엑셀 파일로 내보냈습니다.\r\n"_s : u"엑셀 파일을 열 프로그램이 없습니다.\r\n"_s);
        ASSERT_TRUE(WaitExposedAndActive(report));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F7));
        ASSERT_TRUE(WaitFor([&] { return msg.pending() == 0; }, 5000)) << "the user was not told where the file is";
        const QStringList after = exportedSheets();
        ASSERT_EQ(after.size(), before.size() + 1) << "no new file";
        QString written;
        for (const QString &file : after)
            if (!before.contains(file))
                written = file;
        EXPECT_EQ(opener.addresses(), QStringList{written}) << "the opener was not given the file";
        const QList<MsgBoxCall> boxes = msg.boxes();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes.last().text.endsWith(u"파일은 다음 위치에 저장되었습니다.\r\n"_s
                                                + QDir::toNativeSeparators(written)))
            << boxes.last().text.toStdString();
    }
    delete report;
}
