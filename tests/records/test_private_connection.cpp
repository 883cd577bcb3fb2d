// The one way the program opens a SQLite file privately (the build of a new
// file, the backup program, a check on a thread of its own, the postal
// list), and what the engine seam tells and switches on such a connection.

#include "engine/DbEngine.h"
#include "engine/ScopedConnection.h"
#include "engine/SqliteHandle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own temporary directory, so a file made by one test never reaches another;
// SetUp stops the test at once when the directory could not be made.
class PrivateConnection : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // A file with a parent and a child table related to it.
    QString makeShopFile()
    {
        // Create mode makes the file when it is missing. The connection closes when cn leaves
        // scope, before the path is handed back. The checks use EXPECT rather than ASSERT because
        // gtest's ASSERT macros only work in functions that return void.
        const QString path = file(u"shop.db"_s);
        ScopedConnection cn(path, ScopedConnection::Create);
        EXPECT_TRUE(cn.isOpen()) << cn.error().toStdString();
        QSqlQuery q(cn.db());
        EXPECT_TRUE(q.exec(u"CREATE TABLE parent (id INTEGER PRIMARY KEY)"_s));
        // child.parent references parent.id, and only parent 1 is inserted. An insert with parent
        // 1 therefore passes, and one with parent 2 breaks the relation.
        EXPECT_TRUE(q.exec(u"CREATE TABLE child (id INTEGER PRIMARY KEY, parent INTEGER REFERENCES parent (id))"_s));
        EXPECT_TRUE(q.exec(u"INSERT INTO parent (id) VALUES (1)"_s));
        return path;
    }

    // Gives None when the insert succeeds and otherwise the engine's classification of the query's
    // last error. Tests can then compare one enum value instead of driver error texts.
    static DbEngine::Fault insertFault(const QSqlDatabase &db, int parent)
    {
        QSqlQuery q(db);
        q.prepare(u"INSERT INTO child (parent) VALUES (?)"_s);
        q.addBindValue(parent);
        return q.exec() ? DbEngine::Fault::None : DbEngine::faultOf(q.lastError());
    }

    QTemporaryDir m_dir;
};

TEST_F(PrivateConnection, CreateMakesTheFileWithItsRelationsEnforced)
{
    const QString path = makeShopFile();
    ASSERT_TRUE(QFile::exists(path));
    // Reopening an existing file in Create mode keeps its tables. The ForeignKey fault for parent
    // 2 shows that the new connection enforces the relations too.
    ScopedConnection cn(path, ScopedConnection::Create);
    ASSERT_TRUE(cn.isOpen());
    EXPECT_EQ(insertFault(cn.db(), 1), DbEngine::Fault::None);
    EXPECT_EQ(insertFault(cn.db(), 2), DbEngine::Fault::ForeignKey);
}

TEST_F(PrivateConnection, OnlyCreateMakesAMissingFile)
{
    // Neither non-creating mode may open a missing path. Each must name the path in its error and
    // leave no file behind. The inner block closes the connection before the existence check.
    for (const ScopedConnection::Mode mode : {ScopedConnection::ReadOnly, ScopedConnection::ReadWrite}) {
        const QString path = file(u"missing.db"_s);
        {
            const ScopedConnection cn(path, mode, 1000);
            EXPECT_FALSE(cn.isOpen()) << int(mode);
            EXPECT_TRUE(cn.error().contains(path)) << cn.error().toStdString();
        }
        EXPECT_FALSE(QFile::exists(path)) << int(mode);
    }
}

TEST_F(PrivateConnection, TheHandleTellsAReadOnlyFileAndWritesFailThere)
{
    const QString path = makeShopFile();
    struct Case {
        ScopedConnection::Mode mode;
        bool readOnly;
        DbEngine::Fault write;
    };
    // Each case pairs a mode with what openedReadOnly should report and with the fault an
    // otherwise valid child insert gets.
    for (const Case &c : {Case{ScopedConnection::ReadOnly, true, DbEngine::Fault::ReadOnly},
                          Case{ScopedConnection::ReadWrite, false, DbEngine::Fault::None}}) {
        const ScopedConnection cn(path, c.mode, 1000);
        ASSERT_TRUE(cn.isOpen()) << cn.error().toStdString();
        EXPECT_NE(DbEngine::sqliteHandle(cn.db()), nullptr);
        EXPECT_EQ(DbEngine::openedReadOnly(cn.db()), c.readOnly) << int(c.mode);
        EXPECT_EQ(insertFault(cn.db(), 1), c.write) << int(c.mode);
    }
}

TEST_F(PrivateConnection, RefusedWritesFailUntilAllowedAgainWhileReadsGoOn)
{
    const ScopedConnection cn(makeShopFile(), ScopedConnection::ReadWrite, 1000);
    ASSERT_TRUE(cn.isOpen());
    // Refusing writes on a read-write connection makes inserts fail with the ReadOnly fault while
    // selects still run. The count of 0 shows that the refused insert wrote nothing.
    DbEngine::setWritesRefused(cn.db(), true);
    EXPECT_EQ(insertFault(cn.db(), 1), DbEngine::Fault::ReadOnly);
    QSqlQuery read(cn.db());
    ASSERT_TRUE(read.exec(u"SELECT COUNT(*) FROM child"_s) && read.next());
    EXPECT_EQ(read.value(0).toInt(), 0);
    // Ends the SELECT's active statement before the write that follows.
    read.finish();
    DbEngine::setWritesRefused(cn.db(), false);
    EXPECT_EQ(insertFault(cn.db(), 1), DbEngine::Fault::None);
}

TEST_F(PrivateConnection, ThePageCheckOfASoundFileFindsOnlyOk)
{
    const ScopedConnection cn(makeShopFile(), ScopedConnection::ReadOnly, 1000);
    ASSERT_TRUE(cn.isOpen());
    // Both the quick (false) and the full (true) check must return true with no error and exactly
    // one finding, "ok".
    for (const bool full : {false, true}) {
        QStringList findings;
        QSqlError error;
        EXPECT_TRUE(DbEngine::checkPages(cn.db(), full, findings, error));
        EXPECT_FALSE(error.isValid()) << error.text().toStdString();
        EXPECT_EQ(findings, QStringList{u"ok"_s}) << full;
    }
}

TEST_F(PrivateConnection, AClosedConnectionHasNoHandle)
{
    // A default-constructed QSqlDatabase is invalid. Both calls answer it (null handle, not
    // read-only) instead of failing.
    QSqlDatabase none;
    EXPECT_EQ(DbEngine::sqliteHandle(none), nullptr);
    EXPECT_FALSE(DbEngine::openedReadOnly(none));
}

}
