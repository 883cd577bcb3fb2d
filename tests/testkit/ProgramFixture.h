#pragma once

#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/QtPrinters.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// A temporary program folder laid out by the setup code, with the per-user
// settings redirected into it, so that no test touches the user's files.
class TempProgramFolder
{
public:
    // layOut false: only the empty folder and the settings root.
    explicit TempProgramFolder(bool layOut = true);
    ~TempProgramFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    QString mainDatabase() const { return file(QStringLiteral("DBS/dbMain.db")); }
    // The server database the folder names when the run's engine is the
    // server (empty otherwise); made for this folder and dropped with it.
    QString serverDatabase() const { return m_serverDatabase; }

    // The database password the folder was made with; it holds a quote, a
    // semicolon and Hangul on purpose.
    static QString password();

private:
    QTemporaryDir m_dir;
    QString m_serverDatabase;
};

// Puts every program-wide value back to its state before start-up: the
// records' values here, those of the layers above through the function the
// screen tests' main sets (record tests run without them).
void ResetGlobals();
void SetUpperGlobalsReset(std::function<void()> reset);

// Writes the lock file as a copy of the program that was killed leaves it:
// the process it names is gone. False when it could not be written.
bool WriteLockOfAKilledCopy(const QString &lockFile);

// A shop of its own on cluster, as the server set-up leaves one: the login
// role with password (kept by the server as a SCRAM verifier), its
// database, owned by the role, with the program's tables. address names
// it (without a password file). False with the reason in *error.
bool MakeShopOnCluster(const ServerTestCluster::Cluster &cluster, const QString &role, const QString &password,
                       InstallSettings::Server *address, QString *error);

// Base of tests that need a program folder and answered message boxes. The
// clock is fixed at 2026-03-15 10:30:00. A box nobody expected fails the
// test; boxes still queued at the end fail it too.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main database and the report database as start-up does
    // (without the rest of start-up). False when it failed.
    bool openDatabases();
    void closeDatabases();
    // A new program folder whose main database is a new one on cluster
    // (a cluster of the test's own, one it may stop), opened as
    // openDatabases opens it. False with the reason in *error.
    bool openOnCluster(const ServerTestCluster::Cluster &cluster, QString *error);

    // A second, independent connection to the main database, as another
    // workstation would have it.
    QSqlDatabase otherWorkstation(const QString &name = QStringLiteral("other"));

    // Runs one statement with its values on the main database; a failure
    // fails the test.
    void sql(const QString &text, const QVariantList &params = {});

    std::unique_ptr<TempProgramFolder> folder;
    MsgResponder msg;
};
