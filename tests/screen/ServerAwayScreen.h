#pragma once

// The counter on the real display over a cluster of the test's own, which
// the test halts and starts again: the shop's customers, products and a
// customer whose name a US keyboard types ("Jane").

#include "tests/screen/ScreenFixture.h"
#include "tests/testkit/ServerTestCluster.h"

#include <memory>

class ServerAwayScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        server = std::make_unique<ServerTestCluster::PrivateCluster>();
        ASSERT_TRUE(server->started()) << server->error().toStdString();
        QString error;
        ASSERT_TRUE(openOnCluster(server->cluster(), &error)) << error.toStdString();
        makeShop();
        jane = recordtest::insertParty(QStringLiteral("Jane"));
    }

    void TearDown() override
    {
        closeWindowsBut(main.data());
        ScreenTest::TearDown();
    }

    void halt()
    {
        QString error;
        ASSERT_TRUE(server->halt(&error)) << error.toStdString();
    }
    void resume()
    {
        QString error;
        ASSERT_TRUE(server->resume(&error)) << error.toStdString();
    }

    std::unique_ptr<ServerTestCluster::PrivateCluster> server;
    int jane = 0;
};
