// The main database is opened for writing only where the engine can write
// it safely: never on a network or FUSE file system, never read-only.

#include "platform/FileSystemType.h"
#include "records/MainFilePlace.h"
#include "records/AdoConnection.h"
#include "tests/testkit/NoPermissionOverride.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Holds one connection that every open() replaces and that TearDown closes.
class MainFile : public ProgramTest
{
protected:
    void TearDown() override
    {
        // Closes whatever open() left behind before ProgramTest's own teardown runs.
        CloseAdoObject(m_cn);
        ProgramTest::TearDown();
    }

    // Each call closes the previous connection first, then opens the file as the main database
    // with the program folder's password. It returns OpenAdoConnection's result.
    bool open(const QString &file)
    {
        CloseAdoObject(m_cn);
        m_cn = NewConnection(u"place"_s);
        return OpenAdoConnection(m_cn, file, TempProgramFolder::password(), DbContent::MainDatabase);
    }

    QSqlDatabase m_cn;
};

// Makes a file or folder read-only for the owner, and writable again at the end.
class ReadOnly
{
public:
    // Keeps the original permissions so the destructor restores them exactly. It clears the write
    // bit for owner, user, group and other alike.
    explicit ReadOnly(const QString &path)
        : m_path(path)
        , m_was(QFile::permissions(path))
    {
        QFile::setPermissions(path, m_was & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup
                                             | QFile::WriteOther));
    }
    ~ReadOnly() { QFile::setPermissions(m_path, m_was); }

private:
    QString m_path;
    QFile::Permissions m_was;
};

}

TEST_F(MainFile, OnANetworkOrFuseFileSystemItIsRefusedWithTheReason)
{
    // Local and memory file systems are accepted. Every FUSE, NFS and SMB type is refused.
    const struct {
        const char *type;
        bool refused;
    } cases[] = {
        {"ext4", false},          {"xfs", false},   {"btrfs", false}, {"tmpfs", false},
        {"fuse.gvfsd-fuse", true}, {"fuse.sshfs", true}, {"nfs", true}, {"nfs4", true},
        {"cifs", true},           {"smb3", true},
    };
    // The canonical path of the DBS folder is what the file-system reader is expected to be asked
    // about, rather than the database file itself.
    const QString dbs = QFileInfo(folder->file(u"DBS"_s)).canonicalFilePath();
    for (const auto &c : cases) {
        const QString type = QString::fromUtf8(c.type);
        QStringList asked;
        // Replaces the reader for this case and records every path it is asked about.
        FileSystemType::setReader([&](const QString &path) {
            asked << path;
            return type;
        });
        // Clearing the boxes per case keeps each case's count of boxes its own.
        msg.clear();
        if (c.refused)
            msg.expect(u"MsgWarn"_s, u"데이터베이스 파일이 네트워크로 연결한 폴더에 있어 열지 않았습니다."_s);
        EXPECT_EQ(open(folder->mainDatabase()), !c.refused) << c.type;
        // Exactly one question is asked per open, about the resolved folder.
        EXPECT_EQ(asked, QStringList{dbs}) << c.type;
        if (c.refused) {
            // The location warning must be the only box: the refusal stops before any
            // connection-failure message.
            ASSERT_EQ(msg.boxes().size(), 1) << c.type << ": no connection-failure boxes after it";
            EXPECT_EQ(msg.boxes()[0].title, u"데이터베이스 위치 오류"_s);
            EXPECT_TRUE(msg.boxes()[0].text.contains(folder->mainDatabase()));
            EXPECT_TRUE(msg.boxes()[0].text.contains(u"(파일 시스템: "_s + type + u')'));
            EXPECT_FALSE(m_cn.isOpen());
        } else {
            EXPECT_TRUE(msg.boxes().isEmpty());
            EXPECT_TRUE(m_cn.isOpen());
        }
        CloseAdoObject(m_cn);
    }
}

TEST_F(MainFile, ALinkIsJudgedByTheFolderItLeadsTo)
{
    // DBS/dbMain.db is a link to a file on a (pretended) network share.
    const QString share = folder->file(u"share"_s);
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_TRUE(QFile::rename(folder->mainDatabase(), share + u"/dbMain.db"_s));
    ASSERT_TRUE(QFile::link(share + u"/dbMain.db"_s, folder->mainDatabase()));
    const QString shareReal = QFileInfo(share).canonicalFilePath();
    // The reader reports cifs only for the share's resolved path. The refusal therefore proves the
    // link was followed to its target folder.
    FileSystemType::setReader([&](const QString &path) { return path == shareReal ? u"cifs"_s : u"ext4"_s; });
    msg.expect(u"MsgWarn"_s, u"(파일 시스템: cifs)"_s);
    EXPECT_FALSE(open(folder->mainDatabase()));

    // Only the main database is bound to a local place.
    msg.clear();
    // With DbContent::Any, the same linked file opens without any location check.
    QSqlDatabase other = NewConnection(u"any"_s);
    EXPECT_TRUE(OpenAdoConnection(other, folder->mainDatabase(), TempProgramFolder::password(), DbContent::Any));
    CloseAdoObject(other);
}

TEST_F(MainFile, AFileOrFolderItCannotWriteIsRefusedAtOnce)
{
    // As root the permission bits count only with the override taken away.
    NoPermissionOverride asUser;
    ASSERT_TRUE(asUser.ok());
    const QString dbs = folder->file(u"DBS"_s);
    const struct {
        QString readOnly;
        const char *what;
    } cases[] = {
        {folder->mainDatabase(), "the file"},
        {dbs, "its folder, where the journal goes"},
    };
    for (const auto &c : cases) {
        // Scoped to one case, so the file or folder becomes writable again before the next case.
        ReadOnly lock(c.readOnly);
        msg.clear();
        msg.expect(u"MsgWarn"_s, u"데이터베이스 파일에 쓸 수 없어 열지 않았습니다.\r\n"_s + folder->mainDatabase());
        EXPECT_FALSE(open(folder->mainDatabase())) << c.what;
        ASSERT_EQ(msg.boxes().size(), 1) << c.what;
        EXPECT_EQ(msg.boxes()[0].title, u"읽기 전용 데이터베이스"_s);
        EXPECT_FALSE(m_cn.isOpen());
    }
    msg.clear();
    // With both locks gone, the same open succeeds.
    EXPECT_TRUE(open(folder->mainDatabase())) << "writable again";
}

TEST_F(MainFile, TheEnginesOwnWordOnAReadOnlyOpenIsTaken)
{
    NoPermissionOverride asUser;
    ASSERT_TRUE(asUser.ok());
    const QString file = folder->mainDatabase();
    // Opens the file directly as an SQLite URI in mode=rw, without going through
    // OpenAdoConnection. The open itself is expected to succeed even when the file is
    // write-protected.
    auto openPlain = [&](const QString &name) {
        QSqlDatabase db = NewConnection(name);
        QUrl uri = QUrl::fromLocalFile(file);
        uri.setQuery(u"mode=rw"_s);
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(u"QSQLITE_OPEN_URI"_s);
        EXPECT_TRUE(db.open());
        return db;
    };
    QSqlDatabase writable = openPlain(u"plain-rw"_s);
    // A connection that can write gives an empty refusal.
    EXPECT_TRUE(MainFilePlace::openedReadOnly(writable, file).isEmpty());
    CloseAdoObject(writable);
    {
        // The engine opens a write-protected file read-only without an error.
        ReadOnly lock(file);
        QSqlDatabase readOnly = openPlain(u"plain-ro"_s);
        const MainFilePlace::Refusal why = MainFilePlace::openedReadOnly(readOnly, file);
        EXPECT_EQ(why.title, u"읽기 전용 데이터베이스"_s);
        EXPECT_TRUE(why.text.contains(file));
        // The failing update confirms that the connection is really read-only.
        EXPECT_FALSE(QSqlQuery(readOnly).exec(u"UPDATE 환경설정 SET 설정값 = 설정값"_s));
        CloseAdoObject(readOnly);
    }
    // A default, unopened QSqlDatabase also gives an empty refusal.
    EXPECT_TRUE(MainFilePlace::openedReadOnly(QSqlDatabase(), file).isEmpty());
}
