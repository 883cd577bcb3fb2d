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

    // The grid of the entry window, opened as the user opens it; null when
    // it did not come (the failure said).
    SpreadGrid *openGrid(EntryWindow which)
    {
        EntryScreen screen;
        openEntryWindow(which, screen);
        return HasFatalFailure() ? nullptr : screen.grid;
    }

    // The cursor into a cell, the grid holding the focus.
    static bool placeCursor(SpreadGrid *grid, int col, int row)
    {
        grid->SetActiveCell(col, row);
        grid->setFocus(Qt::MouseFocusReason);
        const bool focused = WaitFor([grid] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == grid || grid->isAncestorOf(focus));
        });
        SettleEvents();
        return focused && grid->ActiveCol() == col && grid->ActiveRow() == row;
    }

    // Text typed into the active cell and left with Enter, through the X
    // server.
    static bool typeEnter(const QString &text)
    {
        const bool typed = (text.isEmpty() || RealKeys::type(text)) && RealKeys::click(Qt::Key_Return);
        SettleEvents();
        return typed;
    }

    std::unique_ptr<ServerTestCluster::PrivateCluster> server;
    int jane = 0;
};
