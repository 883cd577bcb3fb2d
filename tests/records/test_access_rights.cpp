// The windows' access rights without a window: registration on the first
// opening, the description kept up to date, the name matched whatever its
// case, and a failed write handed to the caller with nothing written.

#include "records/modAdoDB.h"
#include "records/modOption.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class AccessRightsTest : public RecordTest
{
protected:
    std::optional<int> rightOf(const QString &name, const QString &description, int defaultRight)
    {
        std::optional<ErrInfo> writeError;
        const std::optional<int> right = RegisteredFormRight(name, description, defaultRight, writeError);
        EXPECT_FALSE(writeError.has_value()) << writeError.value_or(ErrInfo{}).description.toStdString();
        return right;
    }
    QString stored(const QString &name)
    {
        const QVariant rows = scalar(u"SELECT COUNT(*) FROM 보안설정 WHERE 폼이름 = ?"_s, {name});
        const QVariant row = scalar(u"SELECT 폼설명 || '|' || 사용권한 FROM 보안설정 WHERE 폼이름 = ?"_s, {name});
        return rows.toInt() == 1 ? row.toString() : u"%1 rows"_s.arg(rows.toInt());
    }
};

} // namespace

TEST_F(AccessRightsTest, TheFirstOpeningRegistersAndLaterOnesKeepTheStoredRight)
{
    struct Case {
        QString name;
        QString description;
        int defaultRight;
        int expectedRight;
        QString expectedRow;
    };
    const Case cases[] = {
        {u"FrmRightsA"_s, u"가 창"_s, 0, 0, u"가 창|0"_s},       // registered open
        {u"FrmRightsB"_s, u"나 창"_s, 1, 1, u"나 창|1"_s},       // registered with the password
        {u"FrmRightsB"_s, u"나 창"_s, 0, 1, u"나 창|1"_s},       // the stored right wins
        {u"FRMRIGHTSB"_s, u"나 창 새이름"_s, 0, 1, u"나 창 새이름|1"_s},  // any case; the description follows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.description.toStdString());
        EXPECT_EQ(rightOf(c.name, c.description, c.defaultRight), c.expectedRight);
        EXPECT_EQ(stored(c.name.compare(u"FRMRIGHTSB"_s) == 0 ? u"FrmRightsB"_s : c.name), c.expectedRow);
    }
    exec(u"UPDATE 보안설정 SET 사용권한 = 0 WHERE 폼이름 = 'FrmRightsB'"_s);
    EXPECT_EQ(rightOf(u"FrmRightsB"_s, u"나 창 새이름"_s, 1), 0) << "the right as the options dialog stored it";
}

TEST_F(AccessRightsTest, AFailedWriteIsHandedToTheCallerAndNothingIsStored)
{
    ASSERT_TRUE(exec(u"CREATE TRIGGER 보안설정_잠금 BEFORE INSERT ON 보안설정 "
                     u"BEGIN SELECT RAISE(ABORT, 'locked rights'); END"_s));
    std::optional<ErrInfo> writeError;
    EXPECT_FALSE(RegisteredFormRight(u"FrmRightsC"_s, u"다 창"_s, 1, writeError).has_value());
    ASSERT_TRUE(writeError.has_value());
    EXPECT_TRUE(writeError->description.contains(u"locked rights"_s)) << writeError->description.toStdString();
    EXPECT_EQ(stored(u"FrmRightsC"_s), u"0 rows"_s);
}

// The rights editor lists windows nobody has opened yet: saving a line
// that has no row stores one with its description, a line that has one
// changes only its right; a read of a right writes nothing.
TEST_F(AccessRightsTest, ALineNotYetStoredIsStoredWithItsDescriptionAndReadingWritesNothing)
{
    EXPECT_EQ(rightOf(u"FrmRightsA"_s, u"가 창"_s, 1), 1);
    EXPECT_EQ(StoredFormRight(u"FrmRightsD"_s, 1), 1) << "no row: the right it opens with";
    EXPECT_EQ(StoredFormRight(u"FrmRightsD"_s, 0), 0);
    EXPECT_EQ(stored(u"FrmRightsD"_s), u"0 rows"_s) << "a read writes nothing";

    ASSERT_TRUE(SaveFormRights({{u"FRMRIGHTSA"_s, u"다른 이름"_s, 0}, {u"FrmRightsD"_s, u"라 창"_s, 1}}, u"실패"_s));
    EXPECT_EQ(stored(u"FrmRightsA"_s), u"가 창|0"_s) << "a stored line keeps its name and description";
    EXPECT_EQ(stored(u"FrmRightsD"_s), u"라 창|1"_s);
    EXPECT_EQ(StoredFormRight(u"frmrightsd"_s, 0), 1) << "the stored right, whatever the case";
    EXPECT_EQ(StoredFormRight(u"FrmRightsA"_s, 1), 0);
}

// Rights whose rows stop coming part-way are not shown as if they were all:
// the read is a failed one (told once), and no rights are handed out. The
// table is read through a view whose rows after the first cannot be
// computed.
TEST_F(AccessRightsTest, RightsReadInPartAreNone)
{
    ASSERT_TRUE(rightOf(u"FrmA"_s, u"가 창"_s, 1).has_value());
    ASSERT_TRUE(rightOf(u"FrmB"_s, u"나 창"_s, 1).has_value());
    ASSERT_TRUE(rightOf(u"FrmC"_s, u"다 창"_s, 1).has_value());
    QList<FormRight> whole;
    ASSERT_TRUE(LoadFormRights(whole));
    ASSERT_GE(whole.size(), 3);

    ASSERT_TRUE(exec(u"ALTER TABLE 보안설정 RENAME TO 보안설정_보관"_s));
    // Read in order of the index, row by row, not sorted first.
    ASSERT_TRUE(exec(u"CREATE INDEX 보안설정_설명 ON 보안설정_보관 (폼설명)"_s));
    ASSERT_TRUE(exec(u"CREATE VIEW 보안설정 AS SELECT 폼이름, 폼설명, CASE WHEN 폼설명 > (SELECT MIN(폼설명) FROM "
                     u"보안설정_보관) THEN ABS(사용권한 - 사용권한 - 9223372036854775807 - 1) ELSE 사용권한 END "
                     u"AS 사용권한 FROM 보안설정_보관"_s));
    msg.expect(u"MsgError"_s, kReadFailedText);
    QList<FormRight> rights;
    const bool read = LoadFormRights(rights);
    ASSERT_TRUE(exec(u"DROP VIEW 보안설정"_s));
    ASSERT_TRUE(exec(u"DROP INDEX 보안설정_설명"_s));
    ASSERT_TRUE(exec(u"ALTER TABLE 보안설정_보관 RENAME TO 보안설정"_s));
    EXPECT_FALSE(read);
    EXPECT_TRUE(rights.isEmpty()) << rights.size() << " of " << whole.size() << " rights shown as all";
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "told once";
}
