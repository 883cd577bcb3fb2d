// Shop options and per-user settings.

#include "records/modOption.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tests/testkit/ProgramFixture.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// Fixture that opens the databases, since ReadOptions reads and writes the option table.
class Options : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }
};

}

TEST_F(Options, ReadOptionsLoadsDefaultsIntoTheProgramValues)
{
    // Set away from its default, so the check below shows that ReadOptions overwrote it with 1.
    g_lPointUseValue = 77;
    ASSERT_TRUE(ReadOptions());
    EXPECT_EQ(g_iQtyDecPlaces, 0);
    EXPECT_EQ(g_iPriceDecPlaces, 0);
    EXPECT_EQ(g_lDCInputMode, 0);
    EXPECT_EQ(g_lDefaultSaleType, 0);
    EXPECT_EQ(g_lDefaultCursor, 0);
    EXPECT_EQ(g_iAutoShowCharge, 0);
    EXPECT_EQ(g_lPointMode, 0);
    EXPECT_EQ(g_dPointPercent, 0.0);
    EXPECT_EQ(g_lPointUseMode, 0);
    EXPECT_EQ(g_lPointUseValue, 1);
    EXPECT_EQ(g_sAdminPWD, QString());
    // Every key read is now stored with its default.
    for (const QString &key : {u"수량소수점적용"_s, u"포인트사용값"_s, u"관리자암호"_s})
        EXPECT_EQ(GetOption(key, u"없음"_s), key == u"포인트사용값"_s ? u"1"_s : key == u"관리자암호"_s ? u""_s : u"0"_s);
}

// Stored text becomes a whole number as it is read: a leading number is taken and the rest dropped
// ("2원" gives 2), halves go to the even number (1.5 and 2.5 give 2, -0.5 gives 0), and text with
// no number, or empty text, gives 0.
TEST_F(Options, StoredTextsConvertAsNumbersAreRead)
{
    struct Case {
        QString stored;
        short wholeValue;
    };
    const Case cases[] = {
        {u"abc"_s, 0}, {u"1.5"_s, 2}, {u"2.5"_s, 2}, {u" 1"_s, 1}, {u"2원"_s, 2}, {u"-0.5"_s, 0}, {u""_s, 0},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(SetOption(u"수량소수점적용"_s, c.stored));
        ASSERT_TRUE(ReadOptions()) << c.stored.toStdString();
        EXPECT_EQ(g_iQtyDecPlaces, c.wholeValue) << c.stored.toStdString();
    }
    // The percentage keeps its decimals, unlike the decimal-place options.
    ASSERT_TRUE(SetOption(u"포인트누적퍼센트"_s, u"2.5"_s));
    ASSERT_TRUE(ReadOptions());
    EXPECT_DOUBLE_EQ(g_dPointPercent, 2.5);
}

// 99999 does not fit the short that holds the price decimal places, so ReadOptions shows an
// overflow box and returns false.
TEST_F(Options, NumberBeyondItsRangeFailsReadOptions)
{
    ASSERT_TRUE(SetOption(u"단가소수점적용"_s, u"99999"_s));
    // Set to 9, so the check below shows that the quantity places, read before the price places,
    // were already loaded as 0.
    g_iQtyDecPlaces = 9;
    msg.expect(u"MsgBox"_s, u"Error 6 (오버플로) in procedure ReadOptions of Module modMain"_s);
    EXPECT_FALSE(ReadOptions());
    EXPECT_EQ(msg.boxes().last().title, u"누리빗"_s);
    // Values read before the failing one keep their new values.
    EXPECT_EQ(g_iQtyDecPlaces, 0);
}

// IsBarcodeUse is true only for the text "1"; "yes" reads as false.
TEST_F(Options, PerUserSettingsHaveTheirDefaultsAndStick)
{
    EXPECT_FALSE(IsBarcodeUse());
    EXPECT_TRUE(SaveAppSetting(u"BarcodeUse"_s, u"1"_s, u"Registration"_s));
    EXPECT_TRUE(IsBarcodeUse());
    EXPECT_TRUE(SaveAppSetting(u"BarcodeUse"_s, u"yes"_s, u"Registration"_s));
    EXPECT_FALSE(IsBarcodeUse());

    EXPECT_EQ(GetAppSetting(u"그리드줄높이"_s, u"14"_s), u"14"_s);
    // Quotes, semicolons and Hangul in a value come back unchanged.
    const QString odd = u"값'; 세미콜론; \"따옴표\" 한글"_s;
    EXPECT_TRUE(SaveAppSetting(u"이전상품단위"_s, odd));
    EXPECT_EQ(GetAppSetting(u"이전상품단위"_s), odd);

    // They live under the program title, section 환경설정.
    QSettings raw(u"누리빗"_s, u"누리빗"_s);
    EXPECT_EQ(raw.value(u"환경설정/이전상품단위"_s).toString(), odd);
}

// SetDBPath keeps the folder and derives the main file as the folder plus /dbMain.db, in the
// globals and in the per-user settings alike.
TEST_F(Options, SetDBPathStoresFolderAndFile)
{
    SetDBPath(u"/mnt/server/DBS"_s);
    EXPECT_EQ(g_sDBPath, u"/mnt/server/DBS"_s);
    EXPECT_EQ(g_sDBMainFile, u"/mnt/server/DBS/dbMain.db"_s);
    EXPECT_EQ(GetAppSetting(u"DB경로"_s), u"/mnt/server/DBS"_s);
    EXPECT_EQ(GetAppSetting(u"DataBaseMain"_s), u"/mnt/server/DBS/dbMain.db"_s);
}
