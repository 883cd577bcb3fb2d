#pragma once

// The master-data windows' tests: a program folder with its databases open
// and the master-data windows registered, their factories cleared after.

#include "masterdata/MasterDataWindows.h"
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/ProgramFixture.h"

class MasterDataWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        RegisterMasterDataWindows();
    }
    void TearDown() override
    {
        ClearWindowFactories();
        ProgramTest::TearDown();
    }
};
