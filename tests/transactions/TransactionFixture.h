#pragma once

#include "masterdata/MasterDataWindows.h"
#include "records/CCreditCard.h"
#include "screenkit/HCText.h"
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"
#include "transactions/TransactionWindows.h"

#include <QTest>
#include <QWidget>

// The receipt and payment windows on a small shop: customers and suppliers
// with balances, card companies, and the running totals checked after
// every step.
class TransactionTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        RegisterMasterDataWindows();
        RegisterTransactionWindows();
    }
    void TearDown() override
    {
        ClearWindowFactories();
        ProgramTest::TearDown();
    }

    static int addCard(const QString &name, double fee)
    {
        CCreditCard c;
        c.ClearField();
        c.setFldName(name);
        c.setFldCharge(fee);
        EXPECT_TRUE(c.Save(true));
        return c.fldCode();
    }
    static Money balanceOf(int code)
    {
        return Money::fromVariant(recordtest::scalar(QStringLiteral("SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"), {code}));
    }
    static int pointsOf(int code)
    {
        return recordtest::scalar(QStringLiteral("SELECT 현재포인트 FROM 고객 WHERE 고객코드 = ?"), {code}).toInt();
    }
    static int count(const QString &table)
    {
        return recordtest::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // Types a value into a box as the user does: focus, select all, type.
    static void typeInto(HCText *box, const QString &text)
    {
        box->setFocus(Qt::OtherFocusReason);
        SettleEvents(2);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void key(QWidget *w, Qt::Key k)
    {
        QTest::keyClick(w, k);
        SettleEvents();
    }
    void expectTotals() const { EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain)); }
};
