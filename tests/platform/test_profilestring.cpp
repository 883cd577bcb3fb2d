// The profile-string files: reading, writing in first-written order, and
// refusing what would break a file's lines.

#include "platform/ProfileString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary folder; QTemporaryDir removes it, with every file the test made
// in it, when the fixture is destroyed.
class ProfileStrings : public ::testing::Test
{
protected:
    // Without a name this is the usual file; other names give a second file, a missing file or a
    // nested path in the same folder.
    QString path(const QString &name = u"form.ini"_s) const { return m_dir.path() + u'/' + name; }

    // A file that cannot be opened reads as an empty array, the same as an empty file. The tests
    // compare whole bytes, so order, line endings and a byte order mark all count.
    QByteArray bytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeRaw(const QString &file, const QByteArray &data) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QTemporaryDir m_dir;
};

}

// The writes alternate between two sections, so the expected bytes show that each section and each
// key stays where it was first written.
TEST_F(ProfileStrings, WritesKeepFirstWrittenOrderAndReadBack)
{
    const QString file = path();
    ASSERT_TRUE(WriteProfileString(file, u"FormPosition"_s, u"WindowState"_s, u"0"_s));
    ASSERT_TRUE(WriteProfileString(file, u"spList_ColsWidth"_s, u"3"_s, u"120"_s));
    ASSERT_TRUE(WriteProfileString(file, u"FormPosition"_s, u"Left"_s, u"1500"_s));
    ASSERT_TRUE(WriteProfileString(file, u"spList_ColsWidth"_s, u"1"_s, u"45.5"_s));
    // Rewriting a key keeps its place; a name in other case is the same name.
    ASSERT_TRUE(WriteProfileString(file, u"formposition"_s, u"WINDOWSTATE"_s, u"2"_s));
    ASSERT_TRUE(WriteProfileString(file, u"FormPosition"_s, u"Top"_s, u"750"_s));

    // A rewrite in other case keeps the key's slot but takes the new spelling: WINDOWSTATE
    // replaces WindowState in place. Written lines end in a bare "\n" with no blanks around "=".
    EXPECT_EQ(bytes(file), QByteArray("[FormPosition]\n"
                                      "WINDOWSTATE=2\n"
                                      "Left=1500\n"
                                      "Top=750\n"
                                      "[spList_ColsWidth]\n"
                                      "3=120\n"
                                      "1=45.5\n"));

    EXPECT_EQ(ReadProfileString(file, u"FormPosition"_s, u"WindowState"_s), u"2"_s);
    EXPECT_EQ(ReadProfileString(file, u"SPLIST_colswidth"_s, u"1"_s), u"45.5"_s);
    // A missing key, a missing section and a missing file all fall back to the default that is
    // passed in.
    EXPECT_EQ(ReadProfileString(file, u"FormPosition"_s, u"Width"_s, u"none"_s), u"none"_s);
    EXPECT_EQ(ReadProfileString(file, u"Nothing"_s, u"Left"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ReadProfileString(path(u"missing.ini"_s), u"FormPosition"_s, u"Left"_s, u"d"_s), u"d"_s);
}

TEST_F(ProfileStrings, HangulIsUtf8AndSurvivesRewrites)
{
    const QString file = path(u"FrmList미수금.ini"_s);
    ASSERT_TRUE(WriteProfileString(file, u"그리드"_s, u"제목"_s, u"고객별 미수금현황"_s));
    ASSERT_TRUE(WriteProfileString(file, u"그리드"_s, u"폭"_s, u"12"_s));
    EXPECT_EQ(bytes(file), (u"[그리드]\n제목=고객별 미수금현황\n폭=12\n"_s).toUtf8());
    EXPECT_EQ(ReadProfileString(file, u"그리드"_s, u"제목"_s), u"고객별 미수금현황"_s);
}

TEST_F(ProfileStrings, HandWrittenFilesAreReadAsTheDesktopReadsThem)
{
    const QString file = path();
    // The text starts with a UTF-8 byte order mark and has CRLF endings, blanks inside the
    // brackets and around "=", and a quoted value.
    writeRaw(file, "\xEF\xBB\xBF; written by hand\r\n"
                   "[ FormPosition ]\r\n"
                   "  Left =  1500  \r\n"
                   "Top=\"  750 \"\r\n"
                   "\r\n"
                   "[spList_General]\r\n"
                   "FontSize=12\r\n");
    // Blanks around the section name, the key and the value are dropped, so "  Left =  1500  "
    // under "[ FormPosition ]" reads as 1500.
    EXPECT_EQ(ReadProfileString(file, u"FormPosition"_s, u"Left"_s), u"1500"_s);
    EXPECT_EQ(ReadProfileString(file, u"FormPosition"_s, u"Top"_s), u"  750 "_s) << "quotes keep inner blanks";
    EXPECT_EQ(ReadProfileString(file, u"spList_General"_s, u"FontSize"_s), u"12"_s);

    // A new key goes after the section's last key, before the blank line
    // that separates it from the next section; comments stay.
    ASSERT_TRUE(WriteProfileString(file, u"FormPosition"_s, u"Width"_s, u"9600"_s));
    ASSERT_TRUE(WriteProfileString(file, u"spList_General"_s, u"FontSize"_s, u"14"_s));
    // After the rewrite the byte order mark and every CR are gone, while untouched lines keep
    // their hand-written spacing.
    EXPECT_EQ(bytes(file), QByteArray("; written by hand\n"
                                      "[ FormPosition ]\n"
                                      "  Left =  1500  \n"
                                      "Top=\"  750 \"\n"
                                      "Width=9600\n"
                                      "\n"
                                      "[spList_General]\n"
                                      "FontSize=14\n"));
}

TEST_F(ProfileStrings, RefusesWhatWouldBreakTheFile)
{
    const QString file = path();
    ASSERT_TRUE(WriteProfileString(file, u"S"_s, u"k"_s, u"v"_s));
    // Every refused write below must leave these bytes exactly as they are.
    const QByteArray before = bytes(file);

    const struct {
        const char *why;
        QString section, key, value;
    } cases[] = {
        {"line break in value", u"S"_s, u"k"_s, u"1\n[Other]\nx=1"_s},
        {"carriage return in value", u"S"_s, u"k"_s, u"1\r2"_s},
        {"line break in key", u"S"_s, u"a\nb"_s, u"1"_s},
        {"equals sign in key", u"S"_s, u"a=b"_s, u"1"_s},
        {"key read as a section", u"S"_s, u"[T]"_s, u"1"_s},
        {"key read as a comment", u"S"_s, u";x"_s, u"1"_s},
        {"bracket in section", u"S]x"_s, u"k"_s, u"1"_s},
        {"line break in section", u"S\nT"_s, u"k"_s, u"1"_s},
        {"empty section", u" "_s, u"k"_s, u"1"_s},
        {"empty key", u"S"_s, QString(), u"1"_s},
    };
    // If written, each case would give a line that reads back as another section, a comment, a key
    // cut at "=", or no name at all. So the write must return false before the file changes.
    for (const auto &c : cases) {
        EXPECT_FALSE(WriteProfileString(file, c.section, c.key, c.value)) << c.why;
        EXPECT_EQ(bytes(file), before) << c.why;
    }
    // An "=" in a value is an ordinary character.
    ASSERT_TRUE(WriteProfileString(file, u"S"_s, u"k"_s, u"a=b"_s));
    EXPECT_EQ(ReadProfileString(file, u"S"_s, u"k"_s), u"a=b"_s);
}

TEST_F(ProfileStrings, WritesFailWithoutTouchingWhatCannotBeRead)
{
    // No folder: the desktop's function fails too; the folder is the caller's.
    EXPECT_FALSE(WriteProfileString(path(u"no/such/form.ini"_s), u"S"_s, u"k"_s, u"v"_s));
    // The failed write must not leave a file behind.
    EXPECT_FALSE(QFile::exists(path(u"no/such/form.ini"_s)));

    // Something that exists but cannot be read as a file is not replaced.
    const QString blocked = path(u"blocked.ini"_s);
    // A folder at the file's path cannot be read as a file, so the write is refused rather than
    // replacing it.
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(WriteProfileString(blocked, u"S"_s, u"k"_s, u"v"_s));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // Reading that folder gives the default, as a missing file does.
    EXPECT_EQ(ReadProfileString(blocked, u"S"_s, u"k"_s, u"d"_s), u"d"_s);
}

