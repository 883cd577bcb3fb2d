#pragma once

// The counter's window tests: a program folder with both databases open,
// a few customers and products, and the main window shown and activated.

#include "counter/FrmMain.h"
#include "counter/SalesColumns.h"
#include "counter/SalesSheet.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "shell/modBackUp.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

class CounterTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        ResetBackUpStarted();
        ClearWindowFactories();
        makeShop();
    }

    // The shop's customers and products in the open main database.
    void makeShop()
    {
        using recordtest::insertParty;
        kim = insertParty(QStringLiteral("김민지"));
        lee = insertParty(QStringLiteral("이수진"));
        park = insertParty(QStringLiteral("박서연"));
        ASSERT_TRUE(recordtest::insertProduct(1, QStringLiteral("커트"), true, 0, 0));
        ASSERT_TRUE(recordtest::insertProduct(2, QStringLiteral("파마"), true, 0, 0));
    }

    void TearDown() override
    {
        // Deleting the window ends the run without the closing questions.
        delete main.data();
        ClearWindowFactories();
        ResetBackUpStarted();
        ProgramTest::TearDown();
    }

    // Shows the main window and waits for its first activation (which loads
    // the list).
    FrmMain *open()
    {
        main = FrmMain::instance();
        main->show();
        QApplication::setActiveWindow(main);
        main->activateWindow();
        EXPECT_TRUE(WaitFor([this] { return main->isActiveWindow() && list()->MaxRows() >= 1; }));
        SettleEvents();
        return main;
    }

    // A stored line with its amounts in whole won.
    int line(const QString &date, const QString &time, int customer, qint64 total, double quantity = 1,
             qint64 discount = 0, int point = 0, int product = 1, int saleType = 0)
    {
        CSale sale;
        sale.setFldSaleDay(date);
        sale.setFldSaleTime(time);
        sale.setFldCCode(customer);
        sale.setFldPCode(product);
        sale.setFldQuantity(quantity);
        sale.setFldPrice(quantity == 0 ? 0 : double(total + discount) / quantity);
        sale.setFldDC(Money::fromWon(discount));
        sale.setFldTotal(Money::fromWon(total));
        sale.setFldPoint(point);
        sale.setFldSaleType(saleType);
        EXPECT_TRUE(sale.Save(true));
        return sale.fldCode();
    }

    // A cash receipt linked to a sale line, through the record; its code.
    int linkedReceipt(int client, int sale, qint64 won, qint64 discount = 0)
    {
        CReceive r;
        r.ClearField();
        r.setFldClientCode(client);
        r.setFldSaleCode(sale);
        r.setFldReceiveDate(QStringLiteral("2026-03-15"));
        r.setFldAmount(Money::fromWon(won));
        r.setFldDC(Money::fromWon(discount));
        EXPECT_TRUE(r.Save(true));
        return r.fldCode();
    }

    // An executable stand-in for the backup program.
    void placeTool()
    {
        QFile tool(BackUpToolPath());
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nexit 0\n");
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A stocked product with its sale price and points: 10 in stock.
    int product(int code, const QString &name, double price, int point)
    {
        EXPECT_TRUE(recordtest::insertProduct(code, name, false, 10, 10));
        EXPECT_TRUE(recordtest::exec(QStringLiteral("UPDATE 상품 SET 판매단가 = ?, 포인트 = ? WHERE 상품코드 = ?"),
                                     {price, point, code}));
        return code;
    }

    // The running totals as stored.
    Money balance(int client) const
    {
        return Money::fromVariant(
            recordtest::scalar(QStringLiteral("SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"), {client}));
    }
    qint64 points(int client) const
    {
        return recordtest::scalar(QStringLiteral("SELECT 현재포인트 FROM 고객 WHERE 고객코드 = ?"), {client}).toLongLong();
    }
    double stock(int code) const
    {
        return recordtest::scalar(QStringLiteral("SELECT 현재재고 FROM 상품 WHERE 상품코드 = ?"), {code}).toDouble();
    }

    // A key to the widget with the focus, the grid when a closed dialog
    // left it nowhere.
    void key(Qt::Key k)
    {
        QWidget *w = FocusAfterQueue();
        QTest::keyClick(w ? w : list(), k);
        SettleEvents();
    }
    // Types text into a cell and presses Enter, as the user does.
    void typeInto(int col, int row, const QString &text) { TypeIntoCell(list(), col, row, text); }
    // A click on a cell of the sales grid, as the user moves there with the
    // mouse (on the active cell it starts editing).
    void clickCell(int col, int row)
    {
        const QRect cell = list()->visualRect(list()->model()->index(row - 1, col - 1));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
        SettleEvents();
    }

    SpreadGrid *list() const { return main->findChild<SpreadGrid *>(QStringLiteral("spList")); }
    SpreadGrid *total() const { return main->findChild<SpreadGrid *>(QStringLiteral("spTotal")); }
    template <typename T>
    T *child(const QString &name) const
    {
        return Control<T>(main, name);
    }

    // Column texts of every row (raw values).
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 1; row <= list()->MaxRows(); ++row)
            texts << list()->GetText(col, row);
        return texts;
    }

    // The stored sums of the listed lines, read from the database by code,
    // against what the totals row shows.
    void expectTotalsMatchStoredLines()
    {
        Money amount;
        Money discount;
        qint64 points = 0;
        double quantity = 0;
        int lines = 0;
        for (int row = 1; row < list()->MaxRows(); ++row) {
            const int code = list()->GetText(SalesCol::SaleCode, row).toInt();
            if (code == 0)
                continue;
            ++lines;
            amount += Money::fromVariant(recordtest::scalar(QStringLiteral("SELECT 합계금액 FROM 매출 WHERE 매출코드 = ?"), {code}));
            discount += Money::fromVariant(recordtest::scalar(QStringLiteral("SELECT 할인금액 FROM 매출 WHERE 매출코드 = ?"), {code}));
            points += recordtest::scalar(QStringLiteral("SELECT 포인트 FROM 매출 WHERE 매출코드 = ?"), {code}).toLongLong();
            quantity += recordtest::scalar(QStringLiteral("SELECT 수량 FROM 매출 WHERE 매출코드 = ?"), {code}).toDouble();
        }
        EXPECT_EQ(Money::parse(total()->GetText(SalesCol::Total, 1)).value_or(Money::fromWon(-1)), amount);
        EXPECT_EQ(Money::parse(total()->GetText(SalesCol::Discount, 1)).value_or(Money::fromWon(-1)), discount);
        EXPECT_EQ(total()->GetText(SalesCol::Point, 1).toLongLong(), points);
        EXPECT_DOUBLE_EQ(total()->GetFloat(SalesCol::Quantity, 1), quantity);
    }

    QPointer<FrmMain> main;
    int kim = 0, lee = 0, park = 0;
};
