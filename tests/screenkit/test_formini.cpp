// Per-window settings files: values by window name, window placement, and
// the layout of a window's grids.

#include "platform/ProfileString.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modFormIni.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A list window as the program has them: a named top-level window holding a
// main grid of four columns and a one-cell date grid.
struct ListWindow {
    // Owns the window; both grids and their models are children and go with it.
    std::unique_ptr<QWidget> window;
    QTableView *spList = nullptr;
    QTableView *spDate = nullptr;
    QStandardItemModel *listModel = nullptr;

    // The default name matches the fixture's default file, FormIni/FrmClient.ini.
    explicit ListWindow(const QString &name = u"FrmClient"_s)
        : window(std::make_unique<QWidget>())
    {
        window->setObjectName(name);
        auto *layout = new QVBoxLayout(window.get());
        spDate = new QTableView(window.get());
        spDate->setObjectName(u"spDate"_s);
        // A single-column grid, below the size at which stored column widths are restored.
        auto *dateModel = new QStandardItemModel(1, 1, spDate);
        dateModel->setItem(0, 0, new QStandardItem(u"2026-03-15"_s));
        spDate->setModel(dateModel);
        layout->addWidget(spDate);

        spList = new QTableView(window.get());
        spList->setObjectName(u"spList"_s);
        listModel = new QStandardItemModel(5, 4, spList);
        listModel->setHorizontalHeaderLabels({u"코드"_s, u"고객명"_s, u"전화번호"_s, u"미수금"_s});
        spList->setModel(listModel);
        // Design widths of 80 pixels, which tests expect back wherever no width is stored.
        for (int c = 0; c < 4; ++c)
            spList->setColumnWidth(c, 80);
        layout->addWidget(spList);
        // The design placement that all the comparisons below start from.
        window->setGeometry(40, 30, 500, 400);
    }

    void show()
    {
        window->show();
        // A fatal assertion inside a helper returns only from the helper, so a failure here is
        // reported but the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

class FormIni : public ProgramTest
{
protected:
    QString iniFile(const QString &form = u"FrmClient"_s) const { return folder->file(u"FormIni/"_s + form + u".ini"_s); }

    // A missing file reads as empty bytes.
    QByteArray fileBytes(const QString &form = u"FrmClient"_s) const
    {
        QFile f(iniFile(form));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Creates the folder first; WriteOnly truncates any earlier content, and the file is flushed
    // and closed when f goes out of scope.
    void writeFile(const QByteArray &text, const QString &form = u"FrmClient"_s) const
    {
        QDir().mkpath(folder->file(u"FormIni"_s));
        QFile f(iniFile(form));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

}

TEST_F(FormIni, ValuesByWindowNameCreateTheFolderAndKeepOrder)
{
    // Reading with no folder gives the default and creates nothing; the first write has to make
    // the folder.
    QDir(folder->file(u"FormIni"_s)).removeRecursively();
    EXPECT_EQ(ReadFormIni(u"FrmMain"_s, u"spList_General"_s, u"RowHeight"_s, u"0"_s), u"0"_s);

    ASSERT_TRUE(WriteFormIni(u"FrmMain"_s, u"spList_General"_s, u"RowHeight"_s, u"18"_s));
    ASSERT_TRUE(WriteFormIni(u"FrmMain"_s, u"FormPosition"_s, u"Left"_s, u"150"_s));
    ASSERT_TRUE(WriteFormIni(u"FrmMain"_s, u"spList_General"_s, u"FontSize"_s, u"12"_s));
    // The second RowHeight section write goes into the existing section, not after FormPosition:
    // sections keep their first-write order, keys their insertion order, and lines end in "\n"
    // only.
    EXPECT_EQ(fileBytes(u"FrmMain"_s), QByteArray("[spList_General]\nRowHeight=18\nFontSize=12\n"
                                                  "[FormPosition]\nLeft=150\n"));
    EXPECT_EQ(ReadFormIni(u"FrmMain"_s, u"spList_General"_s, u"FontSize"_s, u"0"_s), u"12"_s);
    // Another window has its own file.
    EXPECT_EQ(ReadFormIni(u"FrmList미수금"_s, u"spList_General"_s, u"FontSize"_s, u"0"_s), u"0"_s);
    ASSERT_TRUE(WriteFormIni(u"FrmList미수금"_s, u"spList_General"_s, u"FontSize"_s, u"9"_s));
    EXPECT_TRUE(QFile::exists(iniFile(u"FrmList미수금"_s)));

    // A window name never leads out of the folder.
    EXPECT_FALSE(WriteFormIni(u"../escape"_s, u"S"_s, u"k"_s, u"v"_s));
    // The rejected name writes nothing one level up either.
    EXPECT_FALSE(QFile::exists(folder->file(u"escape.ini"_s)));
    EXPECT_FALSE(WriteFormIni(QString(), u"S"_s, u"k"_s, u"v"_s));
}

TEST_F(FormIni, FirstOpeningKeepsDesignPlacementAndClosingUnmovedWritesNothing)
{
    ListWindow w;
    // The second argument false asks for size as well as position; without a file nothing changes
    // and no file is created.
    LoadFormIni(w.window.get(), false);
    EXPECT_EQ(w.window->geometry(), QRect(40, 30, 500, 400));
    EXPECT_EQ(w.spList->columnWidth(2), 80);
    EXPECT_FALSE(QFile::exists(iniFile()));
}

TEST_F(FormIni, MovedWindowIsStoredInTwipsAndRestored)
{
    {
        ListWindow w;
        w.show();
        w.window->move(100, 50);
        w.window->resize(640, 480);
        // Lets the move and resize take effect before the position is read back.
        QCoreApplication::processEvents();
        const QPoint pos = w.window->pos();
        ASSERT_EQ(pos, QPoint(100, 50));
        ASSERT_TRUE(SaveFormIni(w.window.get()));
    }
    // 100 px becomes 1500 and 640 px becomes 9600, 15 per pixel in this test; WindowState=0 is
    // written for a normal window.
    EXPECT_EQ(fileBytes(), QByteArray("[FormPosition]\nWindowState=0\nLeft=1500\nTop=750\nWidth=9600\nHeight=7200\n"));

    ListWindow again;
    // Applied before the window is shown, and show must not move it again.
    LoadFormIni(again.window.get(), false);
    EXPECT_EQ(again.window->pos(), QPoint(100, 50));
    EXPECT_EQ(again.window->size(), QSize(640, 480));
    again.show();
    EXPECT_FALSE(again.window->isMaximized());
    EXPECT_EQ(again.window->pos(), QPoint(100, 50));

    // Position only: the size stays the design size.
    ListWindow positioned;
    // true restores the position only.
    LoadFormIni(positioned.window.get(), true);
    EXPECT_EQ(positioned.window->pos(), QPoint(100, 50));
    EXPECT_EQ(positioned.window->size(), QSize(500, 400));
}

TEST_F(FormIni, MaximisedWindowKeepsItsLastNormalPlacement)
{
    // The last normal placement, 640 x 480 at (100, 50).
    writeFile("[FormPosition]\nWindowState=0\nLeft=1500\nTop=750\nWidth=9600\nHeight=7200\n");
    ListWindow w;
    w.show();
    w.window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.window->isMaximized());
    ASSERT_TRUE(SaveFormIni(w.window.get()));
    // Only WindowState changes to 2; the stored placement stays the normal one, not the maximised
    // geometry.
    EXPECT_EQ(fileBytes(), QByteArray("[FormPosition]\nWindowState=2\nLeft=1500\nTop=750\nWidth=9600\nHeight=7200\n"));

    ListWindow again;
    LoadFormIni(again.window.get(), false);
    // The maximised state is set before show, so the window opens maximised.
    EXPECT_TRUE(again.window->windowState() & Qt::WindowMaximized);
    again.show();
    EXPECT_TRUE(again.window->isMaximized());
    again.window->showNormal();
    QCoreApplication::processEvents();
    // Leaving the maximised state goes back to the stored normal size.
    EXPECT_EQ(again.window->geometry().size(), QSize(640, 480));

    // The position-only mode never maximises.
    ListWindow positioned;
    LoadFormIni(positioned.window.get(), true);
    EXPECT_FALSE(positioned.window->windowState() & Qt::WindowMaximized);
}

TEST_F(FormIni, HiddenOrMinimisedWindowWritesNothing)
{
    ListWindow hidden;
    // Nothing to store is still success.
    EXPECT_TRUE(SaveFormIni(hidden.window.get()));
    EXPECT_FALSE(QFile::exists(iniFile()));

    ListWindow minimised;
    minimised.show();
    minimised.window->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(minimised.window->isMinimized());
    EXPECT_TRUE(SaveFormIni(minimised.window.get()));
    EXPECT_FALSE(QFile::exists(iniFile()));
}

TEST_F(FormIni, EachStoredValueIsAppliedOnlyWhenItReadsAsANumber)
{
    const struct {
        const char *why;
        QByteArray file;
        QRect expected;   // the design placement is (40, 30, 500, 400)
    } cases[] = {
        {"all four", "[FormPosition]\nLeft=300\nTop=150\nWidth=6000\nHeight=4500\n", QRect(20, 10, 400, 300)},
        {"text left alone", "[FormPosition]\nLeft=abc\nTop=150\nHeight=4500\n", QRect(40, 10, 500, 300)},
        {"blanks around values", "[FormPosition]\nLeft=  300  \nTop= 150\n", QRect(20, 10, 500, 400)},
        {"read by its first nine characters", "[FormPosition]\nWidth=4800.0000001\n", QRect(40, 30, 320, 400)},
        {"empty values", "[FormPosition]\nLeft=\nWidth=\n", QRect(40, 30, 500, 400)},
        {"a size of 0 is no size", "[FormPosition]\nWidth=0\nHeight=-15\n", QRect(40, 30, 500, 400)},
        {"another section", "[Other]\nLeft=300\n", QRect(40, 30, 500, 400)},
        {"no screen there", "[FormPosition]\nLeft=-9000000\nTop=-9000000\n", QRect(40, 30, 500, 400)},
    };
    for (const auto &c : cases) {
        // Overwrites the previous case's file, so cases do not mix.
        writeFile(c.file);
        ListWindow w;
        LoadFormIni(w.window.get(), false);
        EXPECT_EQ(w.window->geometry(), c.expected) << c.why;
        // None of these files has a WindowState key.
        EXPECT_FALSE(w.window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) << c.why;
    }
}

TEST_F(FormIni, ColumnWidthIsStoredUnderItsNumberAndRestoredOnBigGridsOnly)
{
    {
        ListWindow w;
        w.show();
        w.spList->setColumnWidth(2, 137);
        // Keys are 1-based column numbers: view column 2 (137 px) is stored under "3".
        ASSERT_TRUE(SaveSpreadColWidth(w.window.get(), w.spList, 3));
        w.spList->setColumnWidth(0, 55);
        ASSERT_TRUE(SaveSpreadColWidth(w.window.get(), w.spList, 1));
        // Small grids have their keys written like any other...
        w.spDate->setColumnWidth(0, 61);
        ASSERT_TRUE(SaveSpreadColWidth(w.window.get(), w.spDate, 1));
    }
    EXPECT_EQ(fileBytes(), QByteArray("[spList_ColsWidth]\n3=137\n1=55\n[spDate_ColsWidth]\n1=61\n"));

    ListWindow again;
    // Taken before loading, since a stored width for this grid must be ignored.
    const int dateWidth = again.spDate->columnWidth(0);
    LoadFormIni(again.window.get(), false);
    EXPECT_EQ(again.spList->columnWidth(2), 137);
    EXPECT_EQ(again.spList->columnWidth(0), 55);
    // Column numbers without a key keep their design width.
    EXPECT_EQ(again.spList->columnWidth(1), 80) << "no key, no change";
    // ...but a grid of 2 columns or fewer is never restored.
    EXPECT_EQ(again.spDate->columnWidth(0), dateWidth);
}

TEST_F(FormIni, HiddenGridWritesNoColumnWidth)
{
    ListWindow w;   // never shown
    // A grid that was never shown writes nothing and still returns true.
    EXPECT_TRUE(SaveSpreadColWidth(w.window.get(), w.spList, 3));
    EXPECT_FALSE(QFile::exists(iniFile()));
}

TEST_F(FormIni, FontSizeAndRowHeightFromTheGridMenuAreRestored)
{
    ListWindow w;
    w.show();
    // Stored under the section "<grid name>_General".
    SaveSpreadIni_Gn(w.window.get(), w.spList, u"RowHeight"_s, u"18"_s);
    SaveSpreadIni_Gn(w.window.get(), w.spList, u"FontSize"_s, u"12"_s);
    EXPECT_EQ(fileBytes(), QByteArray("[spList_General]\nRowHeight=18\nFontSize=12\n"));

    ListWindow again;
    const QFont designFont = again.spList->font();
    const int designRow = again.spList->verticalHeader()->sectionSize(0);
    LoadFormIni(again.window.get(), false);
    EXPECT_EQ(again.spList->font().pointSizeF(), 12.0);
    // The grid's body takes the stored 12 while its header font is 10.
    EXPECT_EQ(again.spList->horizontalHeader()->font().pointSizeF(), 10.0);
    const int rowPx = again.spList->verticalHeader()->sectionSize(0);
    EXPECT_NE(rowPx, designRow);
    EXPECT_EQ(again.spList->verticalHeader()->sectionSize(4), rowPx) << "every row";
    EXPECT_GT(again.spList->horizontalHeader()->height(), rowPx) << "the header row is 2 higher";

    // Stored 0 means the program's defaults: nothing is changed.
    writeFile("[spList_General]\nRowHeight=0\nFontSize=0\n");
    ListWindow defaults;
    LoadFormIni(defaults.window.get(), false);
    // Stored zeros leave both the font and the row height as designed.
    EXPECT_EQ(defaults.spList->font(), designFont);
    EXPECT_EQ(defaults.spList->verticalHeader()->sectionSize(0), designRow);
}

TEST_F(FormIni, GridMenuValueThatCannotBeWrittenIsReported)
{
    // A file where the folder should be: nothing can be written below it.
    QDir(folder->file(u"FormIni"_s)).removeRecursively();
    // A plain file in place of the folder, so no settings file can be written below it.
    QFile blocker(folder->file(u"FormIni"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ListWindow w;
    msg.expect(u"MsgBox"_s, u"in procedure SaveSpreadIni_Gn of Module modFormIni"_s);
    SaveSpreadIni_Gn(w.window.get(), w.spList, u"FontSize"_s, u"12"_s);
    ASSERT_EQ(msg.boxes().size(), 1);
    // The box text starts with the error number; the title is checked too.
    EXPECT_TRUE(msg.boxes()[0].text.startsWith(u"Error 75 ("_s));
    EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);

    w.show();
    // With the blocker still there, saving the shown window's placement cannot be written and
    // returns false.
    EXPECT_FALSE(SaveFormIni(w.window.get())) << "the failure reaches the calling window";
}

TEST_F(FormIni, DeletingTheFileResetsTheNextOpening)
{
    writeFile("[FormPosition]\nLeft=300\n[spList_ColsWidth]\n1=150\n");
    DelFormIni(u"FrmClient"_s);
    EXPECT_FALSE(QFile::exists(iniFile()));
    // A second delete with nothing left must show no box.
    DelFormIni(u"FrmClient"_s);   // nothing there: no box
    // The relative path must not reach the main database file.
    DelFormIni(u"../DBS/dbMain"_s);
    EXPECT_TRUE(QFile::exists(folder->mainDatabase())) << "a window name never leads out of the folder";

    ListWindow w;
    LoadFormIni(w.window.get(), false);
    // With the file gone, the window opens at its design position and widths.
    EXPECT_EQ(w.window->pos(), QPoint(40, 30));
    EXPECT_EQ(w.spList->columnWidth(0), 80);
}

TEST_F(FormIni, ProgramGridsKeepWidthsInCharacterUnitsAndRowsInPoints)
{
    // Both grids are children of the window, so the returned pointers die with it.
    const auto makeWindow = [](QWidget &window) {
        window.setObjectName(u"FrmList기간매출"_s);
        auto *layout = new QVBoxLayout(&window);
        auto *list = new SpreadGrid(&window);
        list->setObjectName(u"spList"_s);
        list->SetMaxCols(5);
        list->SetMaxRows(4);
        // Sets every column to 8, read back below as column 2's width.
        list->SetColWidth(-1, 8);
        layout->addWidget(list);
        auto *date = new SpreadGrid(&window);
        date->setObjectName(u"spDate"_s);
        date->SetMaxCols(1);
        date->SetMaxRows(1);
        date->SetColWidth(1, 10);
        layout->addWidget(date);
        return std::pair{list, date};
    };

    {
        QWidget window;
        auto [list, date] = makeWindow(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Stored as "12.5", in the grid's own width units, not pixels.
        list->SetColWidth(3, 12.5);
        ASSERT_TRUE(SaveSpreadColWidth(&window, list, 3));
        SaveSpreadIni_Gn(&window, list, u"FontSize"_s, u"12"_s);
        SaveSpreadIni_Gn(&window, list, u"RowHeight"_s, u"18"_s);
        date->SetColWidth(1, 20);
        ASSERT_TRUE(SaveSpreadColWidth(&window, date, 1));
    }
    // spDate's width is written even though, as a one-column grid, it is never restored.
    EXPECT_EQ(fileBytes(u"FrmList기간매출"_s),
              QByteArray("[spList_ColsWidth]\n3=12.5\n[spList_General]\nFontSize=12\nRowHeight=18\n"
                         "[spDate_ColsWidth]\n1=20\n"));

    QWidget window;
    auto [list, date] = makeWindow(window);
    LoadFormIni(&window, false);
    EXPECT_DOUBLE_EQ(list->ColWidth(3), 12.5);
    EXPECT_DOUBLE_EQ(list->ColWidth(2), 8);
    EXPECT_DOUBLE_EQ(list->FontSize(2, 3), 12);
    // The stored font size applies to data rows only; the header row is set back to 10.
    EXPECT_DOUBLE_EQ(list->FontSize(1, 0), 10) << "the header row goes back to 10";
    EXPECT_DOUBLE_EQ(list->RowHeight(4), 18);
    // The header row is 2 higher than the stored 18.
    EXPECT_DOUBLE_EQ(list->RowHeight(0), 20) << "the header row is 2 higher";
    EXPECT_DOUBLE_EQ(date->ColWidth(1), 10) << "a one-cell grid keeps its design";
}
