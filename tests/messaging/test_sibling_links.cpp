// The outside programs: the schedule and cash-book programs, the support
// pages and the hand-over to the messaging programs, with a recording
// launcher in place of the real start.

#include "messaging/modGoURL.h"
#include "messaging/modMoneylogLink.h"
#include "messaging/modSMSLink.h"
#include "messaging/modScheduleLink.h"
#include "platform/Registry.h"
#include "shell/modOptions.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a LaunchRecorder that takes every start request in place of a real start, so the
// requests can be read back afterwards.
class SiblingLinksTest : public ProgramTest
{
protected:
    // An (empty) program file in a folder, made on the spot.
    QString placeProgram(const QString &folder, const QString &file)
    {
        QDir().mkpath(folder);
        QFile program(QDir(folder).filePath(file));
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        return program.fileName();
    }
    // The fixture folder plays the program's own folder, where sibling programs are looked for
    // first.
    QString programFolder() const { return folder->path(); }

    LaunchRecorder launches;
};

// Reads raw bytes so the list file's encoding is compared byte by byte.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

TEST_F(SiblingLinksTest, ScheduleInTheProgramFolderStartsWithTheDataFolderAsOneArgument)
{
    // A copy in the program folder is used even though the stored AppPath names another folder.
    const QString program = placeProgram(programFolder(), u"DAZizudodu"_s);
    SaveSetting(u"한결일정"_s, u"General"_s, u"AppPath"_s, u"/nowhere"_s);
    // The data folder has a blank and a closing slash; it is passed as one argument with the slash
    // dropped.
    ShowSchedule(u"/srv/shop data/DBS/"_s);
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Program);
    EXPECT_EQ(launches.requests()[0].target, program);
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{u"/srv/shop data/DBS"_s})
        << "one argument with its blank, without the closing slash";
    // An empty working folder means the program starts wherever this process works.
    EXPECT_TRUE(launches.requests()[0].workingFolder.isEmpty()) << "it starts in our working folder";
}

TEST_F(SiblingLinksTest, CashBookFromItsStoredFolderOrTheMessages)
{
    // Nothing stored, nothing in the program folder.
    msg.expect(u"MsgInfo"_s, u"현금출납장 실행파일을 찾을 수 없습니다."_s);
    // Neither a stored path nor the program folder has the cash book, so only this box appears and
    // nothing starts.
    ShowMoneylog(u"/data"_s);
    EXPECT_EQ(msg.boxes().last().text, u"현금출납장 실행파일을 찾을 수 없습니다."_s);

    // A stored folder that is gone: the setting stays and the user is told
    // where the program was looked for.
    const QString gone = programFolder() + u"/gone"_s;
    // The stored folder no longer holds the program. The box names the full path looked for, gone
    // + "/Moneylog", and the setting is kept.
    SaveSetting(u"Moneylog"_s, u"General"_s, u"AppPath"_s, gone);
    msg.expect(u"MsgInfo"_s, u"현금출납장 실행파일을 찾을 수 없습니다.\r\n"_s + gone + u"/Moneylog"_s);
    ShowMoneylog(u"/data"_s);
    EXPECT_EQ(GetSetting(u"Moneylog"_s, u"General"_s, u"AppPath"_s), gone);
    EXPECT_TRUE(launches.requests().isEmpty());

    // A folder name with a blank still gives a single program path, and "/data" is passed
    // unchanged.
    const QString installed = programFolder() + u"/Money log"_s;
    const QString program = placeProgram(installed, u"Moneylog"_s);
    SaveSetting(u"Moneylog"_s, u"General"_s, u"AppPath"_s, installed);
    ShowMoneylog(u"/data"_s);
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, program);
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{u"/data"_s});
    EXPECT_TRUE(launches.requests()[0].workingFolder.isEmpty()) << "it starts in our working folder";
}

TEST_F(SiblingLinksTest, SupportPagesOpenOnlyAfterYes)
{
    SaveAppSetting(kHomePageUrlKey, u"https://support.example/home"_s);
    SaveAppSetting(kRemoteSupportUrlKey, u"https://support.example/remote"_s);
    // The answers are queued in order: No to the home page, then No to remote support, so neither
    // asks for a start.
    msg.expect(u"MsgYesNo"_s, u"고객지원센터 홈페이지로 이동하시겠습니까?"_s, vbNo)
        .expect(u"MsgYesNo"_s, u"원격지원서비스를 실행하시겠습니까?"_s, vbNo);
    GoHomePage();
    GoRemoteSupport();
    EXPECT_TRUE(launches.requests().isEmpty());

    // With Yes, both open their stored addresses as Open requests, home page first.
    msg.expect(u"MsgYesNo"_s, u"고객지원센터 홈페이지로 이동하시겠습니까?"_s, vbYes)
        .expect(u"MsgYesNo"_s, u"원격지원서비스를 실행하시겠습니까?"_s, vbYes);
    GoHomePage();
    GoRemoteSupport();
    ASSERT_EQ(launches.requests().size(), 2);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Open);
    EXPECT_EQ(launches.requests()[0].target, u"https://support.example/home"_s);
    EXPECT_EQ(launches.requests()[1].target, u"https://support.example/remote"_s);
}

// Answered 예, a support page with no address set, or with no program to
// open it, is not silently dropped: the user is told which.
TEST_F(SiblingLinksTest, SupportPagesSayWhyTheyDidNotOpen)
{
    // Each entry pairs a page with its question, its settings key and the two boxes shown after
    // Yes: one for no address, and one for no program that repeats the address.
    const struct {
        const char *name;
        void (*go)();
        QString question;
        QString key;
        QString missing;
        QString noProgram;
    } pages[] = {
        {"home page", GoHomePage, u"고객지원센터 홈페이지로 이동하시겠습니까?"_s, kHomePageUrlKey,
         u"고객지원센터 홈페이지 주소가 설정되어 있지 않습니다."_s,
         u"고객지원센터 홈페이지를 열 프로그램이 없습니다.\r\n주소: https://support.example/page"_s},
        {"remote support", GoRemoteSupport, u"원격지원서비스를 실행하시겠습니까?"_s, kRemoteSupportUrlKey,
         u"원격지원서비스 주소가 설정되어 있지 않습니다."_s,
         u"원격지원서비스를 열 프로그램이 없습니다.\r\n주소: https://support.example/page"_s},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.name);
        // With an empty address, Yes leads to the missing-address box and no request.
        SaveAppSetting(page.key, QString());
        msg.expect(u"MsgYesNo"_s, page.question, vbYes).expect(u"MsgInfo"_s, page.missing);
        page.go();
        EXPECT_TRUE(launches.requests().isEmpty());
        EXPECT_EQ(msg.pending(), 0);

        SaveAppSetting(page.key, u"https://support.example/page"_s);
        // While this recorder lives it takes the request and reports that no program took it, so
        // the fixture's recorder stays empty for the next round's check.
        LaunchRecorder failing(false);
        msg.expect(u"MsgYesNo"_s, page.question, vbYes).expect(u"MsgInfo"_s, page.noProgram);
        page.go();
        EXPECT_EQ(failing.requests().size(), 1);
        // pending() is 0 only when both the question and the no-program box were shown.
        EXPECT_EQ(msg.pending(), 0);
    }
}

TEST(SMSLink, PhoneCellsSplitAtCommas)
{
    // Pairs of cell text and numbers. Commas split the cell and each part loses its outer blanks.
    // A leading comma keeps the whole cell, a trailing comma adds no empty part, a double comma
    // leaves one comma on the next part, and a null cell gives no numbers.
    const std::pair<QString, QStringList> cases[] = {
        {u"010-1234-5678"_s, {u"010-1234-5678"_s}},
        {u"010-1111-2222, 02-333-4444"_s, {u"010-1111-2222"_s, u"02-333-4444"_s}},
        {u" 0101 ,0202 , 0303 "_s, {u"0101"_s, u"0202"_s, u"0303"_s}},
        {u",0101"_s, {u",0101"_s}},
        {u"0101,"_s, {u"0101"_s}},
        {u"0101,,0202"_s, {u"0101"_s, u",0202"_s}},
        {QString(), {}},
    };
    for (const auto &[cell, numbers] : cases)
        EXPECT_EQ(SplitPhoneNumbers(cell), numbers) << cell.toStdString();
    // Only a number beginning with "010" counts as mobile, and a leading blank is not trimmed
    // away.
    EXPECT_TRUE(IsMobileNo(u"010-1"_s));
    EXPECT_FALSE(IsMobileNo(u"02-1"_s));
    EXPECT_FALSE(IsMobileNo(u" 010"_s));
}

TEST_F(SiblingLinksTest, HandOverWritesTheListInCp949AndStartsTheProgramWithItsPath)
{
    // The stored folder has a blank and Korean letters in its name.
    const QString installed = programFolder() + u"/로벨 SMS"_s;
    const QString program = placeProgram(installed, u"RUREZ"_s);
    SaveSetting(u"로벨SMS"_s, u"환경설정"_s, u"AppPath"_s, installed);
    const QString listPath = installed + u"/ExternTelNo.txt"_s;

    // Columns are tick, name and phone cell. Only ticked rows with a number are written, so a "0"
    // tick, an empty tick and a missing number are all left out. The third row's name loses ";"
    // and ":" but keeps ", ", and its two numbers give two lines with the same name.
    const QList<PhoneListRow> rows = {
        {u"1"_s, u"홍길동"_s, u"010-1234-5678"_s},
        {u"0"_s, u"빠짐"_s, u"010-0000-0000"_s},
        {u"1"_s, u"김;영:희, 주임"_s, u"010-1111-2222, 011-333-4444"_s},
        {u"1"_s, u"번호없음"_s, QString()},
        {QString(), u"빈칸"_s, u"010-9"_s},
    };
    // Kind 0 picks the text-message program, RUREZ. The list goes beside it, one name, comma,
    // number and CRLF per line.
    ASSERT_TRUE(TransFromRows(rows, 0));
    // CP949: 홍 C8 AB, 길 B1 E6, 동 B5 BF; 김 B1 E8, 영 BF B5, 희 C8 F1, 주 C1 D6, 임 C0 D3.
    const QByteArray expected = QByteArray::fromHex("C8ABB1E6B5BF") + ",010-1234-5678\r\n"
                                + QByteArray::fromHex("B1E8BFB5C8F1") + ", " + QByteArray::fromHex("C1D6C0D3")
                                + ",010-1111-2222\r\n" + QByteArray::fromHex("B1E8BFB5C8F1") + ", "
                                + QByteArray::fromHex("C1D6C0D3") + ",011-333-4444\r\n";
    EXPECT_EQ(readAll(listPath).toHex(' '), expected.toHex(' '));
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, program);
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{listPath});
    // Unlike the schedule and cash book, this program starts in its own folder.
    EXPECT_EQ(launches.requests()[0].workingFolder, installed) << "it starts in its own folder";

    // Nothing ticked: asked first; Yes starts with "0" and the old list stays.
    const QList<PhoneListRow> none = {{u"0"_s, u"홍길동"_s, u"010"_s}};
    // With nothing ticked and the answer No, the call returns false and nothing starts.
    msg.expect(u"MsgYesNo"_s, u"전송할 자료를 선택하지 않았습니다.\r\n그래도, 문자전송 프로그램을 실행할까요?"_s, vbNo);
    EXPECT_FALSE(TransFromRows(none, 0));
    // The next call asks the shorter question and, answered Yes, starts the program with "0"
    // instead of a list path. The list written before is left as it was.
    msg.expect(u"MsgYesNo"_s, u"문자전송 프로그램을 실행할까요?"_s, vbYes);
    EXPECT_TRUE(TransFromRows(none, 0));
    EXPECT_EQ(msg.boxes().last().title, u"SMS"_s);
    ASSERT_EQ(launches.requests().size(), 2);
    EXPECT_EQ(launches.requests()[1].arguments, QStringList{u"0"_s});
    EXPECT_EQ(launches.requests()[1].workingFolder, installed);
    EXPECT_EQ(readAll(listPath).toHex(' '), expected.toHex(' '));
}

TEST_F(SiblingLinksTest, HandOverFailuresStartNothing)
{
    // One ticked row. Kind 1 is the fax program LVFarcast, yet its boxes say "문자전송".
    const QList<PhoneListRow> rows = {{u"1"_s, u"홍길동"_s, u"010-1234-5678"_s}};
    // The fax program is nowhere: the messages speak of "문자전송".
    msg.expect(u"MsgInfo"_s, u"문자전송 실행파일을 찾을 수 없습니다."_s);
    EXPECT_FALSE(TransFromRows(rows, 1));
    // When the stored folder lacks the program, the box gives the file name looked for.
    SaveSetting(u"로벨파캐스트"_s, u"환경설정"_s, u"AppPath"_s, u"/gone"_s);
    msg.expect(u"MsgInfo"_s, u"문자전송 프로그램을 찾을 수 없습니다.\r\n파일명:/gone/LVFarcast\r\n"_s);
    EXPECT_FALSE(TransFromRows(rows, 1));

    // In the program folder: the setting is not read. The list cannot be
    // written there (a folder stands in its name): told, nothing started.
    placeProgram(programFolder(), u"LVFarcast"_s);
    ASSERT_TRUE(QDir().mkpath(programFolder() + u"/ExternTelNo.txt/blocked"_s));
    msg.expect(u"MsgBox"_s, u"CreateTelListFile"_s);
    EXPECT_FALSE(TransFromRows(rows, 1));
    // None of the three failures asked for a start.
    EXPECT_TRUE(launches.requests().isEmpty());
}
