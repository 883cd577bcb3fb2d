// "Is this a closed server connection" has one answer, which the records'
// test for a server gone away (the error of a statement on a connection
// that is not open) and the engine's reopening share: a server connection
// given an address and not open is the server away, and is opened again;
// every other connection that is not open was never made. On both engines.

#include "engine/DbEngine.h"
#include "records/AdoConnection.h"
#include "records/DbErrors.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ServerTestCluster.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class ClosedConnection : public RecordTest
{
};

}

TEST_F(ClosedConnection, OneRoutineTellsAClosedServerConnectionToTheRecordsAndTheReopening)
{
    const bool onServer = ServerTestCluster::engineIsServer();
    const QString name = u"closed-connection"_s;
    struct Case {
        const char *name;
        std::function<QSqlDatabase()> make;
        bool closed;     // a closed server connection
        bool reopened;   // open after the engine's reopening
    };
    const Case cases[] = {
        {"no connection object", [] { return QSqlDatabase(); }, false, false},
        {"a file connection never opened", [&] { return NewConnection(name, DbEngine::Kind::Sqlite); }, false, false},
        {"a server connection given no address", [&] { return NewConnection(name, DbEngine::Kind::Server); }, false,
         false},
        {"a server connection given an address where no server answers",
         [&] {
             QSqlDatabase cn = NewConnection(name, DbEngine::Kind::Server);
             cn.setHostName(u"127.0.0.1"_s);
             cn.setPort(1);   // nothing listens there
             cn.setDatabaseName(u"nuribit"_s);
             return cn;
         },
         true, false},
        {"this run's main database, open",
         [&] {
             QSqlDatabase cn;
             EXPECT_TRUE(OpenMainDatabase(cn, name));
             return cn;
         },
         false, true},
        // The driver closes a server connection when its server goes.
        {"this run's main database, closed after it was open",
         [&] {
             QSqlDatabase cn;
             EXPECT_TRUE(OpenMainDatabase(cn, name));
             cn.close();
             return cn;
         },
         onServer, onServer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSqlDatabase cn = c.make();
        EXPECT_EQ(DbEngine::isClosedServerConnection(cn), c.closed);
        // The records: a statement on it is the server gone away, or a
        // connection never made.
        EXPECT_EQ(IsServerAway(cn, QSqlError()), c.closed);
        if (!cn.isOpen()) {
            EXPECT_EQ(ClosedConnectionError(cn).number,
                      c.closed ? AdoError::kServerUnreachable : AdoError::kObjectMissing);
        }
        // The engine: only a closed server connection is opened again.
        EXPECT_EQ(DbEngine::ensureOpen(cn), c.reopened);
        EXPECT_EQ(cn.isOpen(), c.reopened);
        EXPECT_EQ(DbEngine::isClosedServerConnection(cn), c.closed && !c.reopened);
        CloseAdoObject(cn);
    }
    EXPECT_EQ(msg.pending(), 0);
}
