// The bulk-message window: the kinds of search, ticking with the count and
// the hand-over of the ticked rows.

#include "messaging/FrmSMS.h"
#include "platform/Registry.h"
#include "records/Connections.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modDateBoxes.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the databases, inserts four customers and shows the window, which lists them all on its
// first activation.
class SmsWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        // Each row holds a name, 전화번호1, 전화번호3 and a birthday. Only 가 has a 전화번호3, and only 가 and 다
        // have birthdays, both in March.
        const struct {
            const char *name, *tel1, *tel3, *birthday;
        } rows[] = {
            {"가", "02-111-1111", "010-1111-2222", "1980-03-20"},
            {"나", "010-2222-3333", "", ""},
            {"다", "031-333-4444", "", "1990-03-01"},
            {"라", "010-4444-5555", "", ""},
        };
        for (const auto &r : rows) {
            QSqlQuery q(g_cnMain);
            q.prepare(u"INSERT INTO 고객 (고객구분, 고객명, 전화번호1, 전화번호3, 생일, 최종수정일) "
                      u"VALUES (0, ?, ?, ?, ?, '2020-01-01 00:00:00')"_s);
            for (const char *v : {r.name, r.tel1, r.tel3, r.birthday})
                q.addBindValue(QString::fromUtf8(v));
            ASSERT_TRUE(q.exec());
        }
        window = new FrmSMS;
        window->show();
        // The grid fills after the window is shown, so it is polled until its four rows appear.
        ASSERT_TRUE(WaitFor([this] { return window->spList()->MaxRows() == 4; }))
            << "the first activation lists every customer";
    }
    void TearDown() override
    {
        delete window;
        ProgramTest::TearDown();
    }
    // The count is read from the label, where empty text reads as 0.
    int count() const { return window->lblCountRec()->text().toInt(); }

    FrmSMS *window = nullptr;
};

} // namespace

TEST_F(SmsWindowTest, TickingKeepsAnExactCount)
{
    SpreadGrid *grid = window->spList();
    // Column 3 shows 가's 전화번호3 rather than its 전화번호1; the others show 전화번호1.
    EXPECT_EQ(ColumnTexts(*grid, 3),
              (QStringList{u"010-1111-2222"_s, u"010-2222-3333"_s, u"031-333-4444"_s, u"010-4444-5555"_s}));

    auto *all = window->findChild<QCheckBox *>(u"ChkAll"_s);
    all->setChecked(true);
    EXPECT_EQ(count(), 4);
    // Rows are 1-based, so reversing rows 2 and 4 leaves two of four ticked.
    window->ReverseRowCheck(2);
    window->ReverseRowCheck(4);
    EXPECT_EQ(count(), 2);
    // BackColor takes column then row: ticked row 1 is light green and unticked row 2 is white.
    EXPECT_EQ(grid->BackColor(2, 1), QColor(224, 255, 224));
    EXPECT_EQ(grid->BackColor(2, 2), QColor(Qt::white));
    // Select all again touches only the rows that differ.
    all->setChecked(false);
    all->setChecked(true);
    EXPECT_EQ(count(), 4);
    // Ctrl+A on the window, with everything ticked, unticks the box and every row.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(count(), 0);

    // A double click on a row reverses it.
    emit grid->DblClick(2, 3);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(grid->GetText(1, 3), u"1"_s);

    // Space on the active row reverses it, once.
    grid->setFocus();
    // The active cell is column 2, row 4, so each Space reverses row 4: first ticked, then
    // unticked.
    grid->SetActiveCell(2, 4);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(grid->GetText(1, 4), u"1"_s);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(grid->GetText(1, 4), u"0"_s);

    // A click on a check cell ticks it and counts it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(1, 0)).center());
    SettleEvents();
    EXPECT_EQ(grid->GetText(1, 2), u"1"_s);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(grid->BackColor(3, 2), QColor(224, 255, 224));

    // A new search empties the ticks and the count.
    window->findChild<QPushButton *>(u"btnSearch"_s)->click();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(grid->MaxRows(), 4);
}

TEST_F(SmsWindowTest, KindsEnableTheirInputsAndAnniversaryNeedsABox)
{
    // Kind 2 is the anniversary search. It empties the grid, disables the name box and chkNoTrade,
    // enables chkChain, and puts 생일/기념일 in row 0 of column 4.
    window->optFilter(2)->click();
    EXPECT_EQ(window->spList()->MaxRows(), 0) << "choosing a kind empties the grid";
    EXPECT_FALSE(window->findChild<QLineEdit *>(u"txtName"_s)->isEnabled());
    EXPECT_TRUE(window->findChild<QCheckBox *>(u"chkChain"_s)->isEnabled());
    EXPECT_FALSE(window->findChild<QCheckBox *>(u"chkNoTrade"_s)->isEnabled());
    EXPECT_EQ(window->spList()->GetText(4, 0), u"생일/기념일"_s);

    // The March range holds 가 (03-20) and 다 (03-01); 나 and 라 have no birthday.
    SetDateBoxText(window->spDate(0), u"2026-03-01"_s);
    SetDateBoxText(window->spDate(1), u"2026-03-31"_s);
    window->Search();
    EXPECT_EQ(ColumnTexts(*window->spList(), 2), (QStringList{u"가"_s, u"다"_s}));
    EXPECT_EQ(window->spList()->GetText(4, 1), u"생일: (+)1980-03-20"_s);

    // The down button moves a day later; with the chain both boxes follow.
    window->findChild<QCheckBox *>(u"chkChain"_s)->setChecked(true);
    window->findChild<QPushButton *>(ControlArrayName(u"udDateCng"_s, 0) + u"Down"_s)->click();
    EXPECT_EQ(DateBoxText(window->spDate(0)), u"2026-03-02"_s);
    EXPECT_EQ(DateBoxText(window->spDate(1)), u"2026-03-02"_s);
    // The third box, the trade date, stays where it was, and its Up button is disabled.
    EXPECT_EQ(DateBoxText(window->spDate(2)), u"2026-03-15"_s) << "the trade date is never chained";
    EXPECT_FALSE(window->findChild<QPushButton *>(ControlArrayName(u"udDateCng"_s, 2) + u"Up"_s)->isEnabled());

    // With both birthday and anniversary boxes unticked, Search shows this box and leaves the grid
    // empty.
    window->findChild<QCheckBox *>(ControlArrayName(u"chkBirthday"_s, 0))->setChecked(false);
    window->findChild<QCheckBox *>(ControlArrayName(u"chkBirthday"_s, 1))->setChecked(false);
    msg.expect(u"MsgInfo"_s, u"생일이나 기념일을 체크해 주세요."_s);
    window->Search();
    EXPECT_EQ(window->spList()->MaxRows(), 0);
}

TEST_F(SmsWindowTest, TickedRowsAreHandedToTheMessagingProgram)
{
    // An empty RUREZ in the program folder is enough for it to be found there.
    QFile program(folder->file(u"RUREZ"_s));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // Ticks 가 and 다. The list gets each with the number shown in the grid, which for 가 is its 010
    // number.
    window->ReverseRowCheck(1);
    window->ReverseRowCheck(3);
    LaunchRecorder launches;
    // btnTrans index 0 hands the rows over to the text-message program, whose list is written in
    // its folder.
    window->findChild<QPushButton *>(ControlArrayName(u"btnTrans"_s, 0))->click();
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].target, folder->file(u"RUREZ"_s));
    const QString list = folder->file(u"ExternTelNo.txt"_s);
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{list});
    EXPECT_EQ(launches.requests()[0].workingFolder, folder->path()) << "found in the program folder, it starts there";
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 가 is B0 A1 and 다 B4 D9 in CP949.
    EXPECT_EQ(file.readAll(), QByteArray::fromHex("B0A1") + ",010-1111-2222\r\n" + QByteArray::fromHex("B4D9")
                                  + ",031-333-4444\r\n");
}

TEST_F(SmsWindowTest, DraggingOverABlockReversesEveryRowOfIt)
{
    SpreadGrid *grid = window->spList();
    window->ReverseRowCheck(3);
    ASSERT_EQ(count(), 1);
    // Turns a 1-based column and row into the centre point of that cell in the viewport.
    auto at = [grid](int col, int row) { return grid->visualRect(grid->model()->index(row - 1, col - 1)).center(); };

    // From the name of row 4 up to the telephone of row 2: rows 2 to 4
    // reversed, the block's last cell active.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 4));
    QTest::mouseMove(grid->viewport(), at(3, 3));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at(3, 2));
    SettleEvents();
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{QString(), u"1"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(grid->BackColor(2, 3), QColor(Qt::white));
    EXPECT_EQ(grid->BackColor(2, 4), QColor(224, 255, 224));
    EXPECT_EQ(grid->ActiveCol(), 3);
    EXPECT_EQ(grid->ActiveRow(), 2);

    // A block ending on a check cell reverses that row once.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 1));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 2));
    SettleEvents();
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{u"1"_s, u"0"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(count(), 2);

    // A plain click afterwards is still one click on one cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 3));
    SettleEvents();
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{u"1"_s, u"0"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(count(), 3);
}
