// The report windows offscreen, driven through their keys and controls.

#include "platform/CellFit.h"
#include "platform/ShopPrinters.h"
#include "platform/SpreadPrinter.h"
#include "engine/DbEngine.h"
#include "records/CClient.h"
#include "records/Money.h"
#include "reports/FrmListBalance.h"
#include "reports/FrmListBuyByDate.h"
#include "reports/FrmListBuySum.h"
#include "reports/FrmListDailyClosing.h"
#include "reports/FrmListLedger.h"
#include "reports/FrmListPoints.h"
#include "reports/FrmListProfit.h"
#include "reports/FrmListReceiveSum.h"
#include "reports/FrmListSaleByDate.h"
#include "reports/FrmListSaleSum.h"
#include "reports/ReportWindows.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"
#include "shell/modOptions.h"
#include "tests/reports/ReportShop.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/PrintServer.h"
#include "tests/testkit/PrintedGrid.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QTime>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The print component as the windows call it, keeping what it was given.
class RecordingPrinter : public SpreadPrinter
{
public:
    struct Call {
        QString formName, title, shopLine, subTitle;
        int orientation = 0;
        QList<double> margins;
    };
    QList<Call> calls;

    bool PrintSpread(QTableView *grid, const QString &formName, const QString &title, const QString &shopLine,
                     const QString &subTitle, int orientation, double m1, double m2, double m3,
                     double m4, int printedRows) override
    {
        calls.append({formName, title, shopLine, subTitle, orientation, {m1, m2, m3, m4}});
        return SpreadPrinter::PrintSpread(grid, formName, title, shopLine, subTitle, orientation, m1, m2, m3, m4,
                                          printedRows);
    }
};

// A staff picker that finds by name and never shows itself: one match is
// taken at once, none is refused.
class StaffPicker : public QDialog, public IPicker
{
public:
    using QDialog::QDialog;
    int FindRecords(const QString &word) override
    {
        QSqlQuery q(g_cnMain);
        q.prepare(u"SELECT 직원코드, 직원명 FROM 직원 WHERE 직원코드 > 0 AND 직원명 = ?"_s);
        q.addBindValue(word);
        q.exec();
        int count = 0;
        while (q.next()) {
            m_code = q.value(0).toInt();
            m_name = q.value(1).toString();
            ++count;
        }
        return count;
    }
    int ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_name; }

private:
    int m_code = -1;
    QString m_name;
};

class ReportWindows : public ReportShopTest
{
protected:
    void TearDown() override
    {
        for (QPointer<QWidget> &w : windows) {
            if (w)
                delete w.data();
        }
        g_oPrint.reset();
        ClearWindowFactories();
        ReportShopTest::TearDown();
    }

    template<class W>
    W *open()
    {
        auto *w = new W();
        windows << w;
        w->show();
        SettleEvents();
        return w;
    }

    static void setPeriod(ReportFrame *w, const QString &from, const QString &to)
    {
        SetDateBoxText(w->spDate(0), from);
        SetDateBoxText(w->spDate(1), to);
    }

    static void press(QWidget *w, int key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key(key));
        SettleEvents();
    }

    static QStringList column(const ReportFrame *w, int col) { return ColumnTexts(*w->spList(), col); }

    QList<QPointer<QWidget>> windows;
};

}

TEST_F(ReportWindows, SaleLinesByDateThenByStaffWithSubtotalsAndTotal)
{
    auto *w = open<FrmListSaleByDate>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 1), (QStringList{u"2024-02-01"_s, u"2024-02-01"_s, u"[소 계]"_s, u"2024-02-03"_s,
                                         u"2024-02-03"_s, u"[소 계]"_s, u"[합 계]"_s}));
    EXPECT_EQ(column(w, 8), (QStringList{u"20000"_s, u"75000"_s, u"95000"_s, u"30000"_s, u"20000"_s,
                                         u"50000"_s, u"145000"_s}));
    EXPECT_EQ(w->spList()->GetText(6, 7), QString()) << "the unit price is not totalled";
    EXPECT_EQ(w->spList()->ColMerge(1), SpreadMerge::Restricted);
    EXPECT_EQ(w->spList()->ColMerge(2), SpreadMerge::None) << "the time column is never merged";
    EXPECT_TRUE(w->spList()->IsBold(1, 7));
    EXPECT_EQ(w->spList()->BackColor(3, 7), GetTotalRowColor());
    EXPECT_EQ(w->spList()->BackColor(3, 3), GetSubTotalRowColor());

    w->findChild<QRadioButton *>(u"optSort3"_s)->click();
    SettleEvents();
    EXPECT_EQ(w->spList()->GetText(1, 0), u"담당자"_s);
    EXPECT_EQ(column(w, 1), (QStringList{QString(), u"이수진"_s, u"이수진"_s, u"[소 계]"_s, u"최유나"_s,
                                         u"[합 계]"_s}));
    EXPECT_EQ(w->spList()->ColID(1), u"담당자"_s);

    w->findChild<QRadioButton *>(u"optSort4"_s)->click();
    SettleEvents();
    EXPECT_EQ(w->spList()->GetText(1, 0), u"구분"_s);
    EXPECT_EQ(w->spList()->CellType(1, 1), SpreadCellType::ComboBox);
    const int last = w->spList()->MaxRows();
    EXPECT_EQ(w->spList()->GetText(2, last), u"[합 계]"_s) << "column 1 holds categories, the label is in 2";
    EXPECT_EQ(w->spList()->GetText(1, 1), u"매장"_s);
}

// F5 right after a date was typed into a date box lists the typed period.
TEST_F(ReportWindows, F5ListsThePeriodJustTypedIntoADateBox)
{
    auto *w = open<FrmListSaleByDate>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    w->spDate(0)->setFocus();
    SettleEvents();
    QTest::keyClick(FocusAfterQueue(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FocusAfterQueue(), u"2024-02-02"_s);
    ASSERT_TRUE(w->spDate(0)->IsEditing());
    ASSERT_EQ(w->spDate(0)->EditText(1, 1), u"2024-02-02"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(DateBoxText(w->spDate(0)), u"2024-02-02"_s);
    EXPECT_EQ(column(w, 1), (QStringList{u"2024-02-03"_s, u"2024-02-03"_s, u"[합 계]"_s}));
}

TEST_F(ReportWindows, FunctionKeysEscAndExportBeforeAndAfterAView)
{
    LaunchRecorder launches;
    auto *w = open<FrmListBuyByDate>();
    msg.expect(u"MsgInfo"_s, u"엑셀로 보낼 데이터가 없습니다"_s);
    press(w, Qt::Key_F7);
    EXPECT_EQ(msg.pending(), 0);

    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 2), (QStringList{u"O'Neil 상사"_s, u"미용재료(주)"_s, QString(), u"미용재료(주)"_s, QString()}));
    EXPECT_EQ(w->spList()->CellText(7, 5), u"74,000"_s) << "money shows with separators";
    EXPECT_EQ(column(w, 7).last(), u"74000"_s);

    msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"파일은 다음 위치에 저장되었습니다."_s);
    press(w, Qt::Key_F7);
    const QStringList files = QDir(folder->file(u"ExpExcel"_s)).entryList({u"Exp*.XLS"_s}, QDir::Files);
    EXPECT_EQ(files.size(), 1);
    ASSERT_EQ(launches.requests().size(), 1);

    QPointer<QWidget> alive(w);
    press(w, Qt::Key_Escape);
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_F(ReportWindows, PrintHandsTheCaptionAndThePeriodAsTheBoxesShowIt)
{
    LaunchRecorder launches;
    auto printer = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = printer.get();
    g_oPrint = std::move(printer);
    g_oPrint->Init(u"누리빗"_s);
    auto *w = open<FrmListBuySum>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-03"_s);
    press(w, Qt::Key_F5);
    // Changed after the view: the boxes as they stand are printed.
    SetDateBoxText(w->spDate(1), u"2024-02-05"_s);
    msg.expect(u"MsgInfo"_s, u"인쇄할 프린터가 없어 PDF 파일로 저장했습니다."_s);
    press(w, Qt::Key_F8);
    ASSERT_EQ(recorder->calls.size(), 1);
    const auto &call = recorder->calls.first();
    EXPECT_EQ(call.formName, u"FrmList매입집계"_s);
    EXPECT_EQ(call.title, u"기간 매입집계"_s);
    EXPECT_EQ(call.subTitle, u"( 거래기간: 2024-02-01 - 2024-02-05 )"_s);
    EXPECT_EQ(call.orientation, 1);
    EXPECT_EQ(call.margins, (QList<double>{0.5, 0.5, 0.5, 0.5}));
    const QString pdf = g_oPrint->lastOutputFile();
    EXPECT_TRUE(pdf.startsWith(folder->file(u"RPT/"_s))) << pdf.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_TRUE(msg.boxes().last().text.endsWith(QDir::toNativeSeparators(pdf))) << "the user is told where";
}

TEST_F(ReportWindows, DayLabelsAndTheTotalOfAPurchaseTotalsView)
{
    auto *w = open<FrmListBuySum>();
    EXPECT_EQ(DateBoxText(w->spDate(0)), u"2026-03-01"_s) << "the first date starts on the 1st";
    setPeriod(w, u"2024-02-01"_s, u"2024-02-03"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 1), (QStringList{u"2024-02-01 (목)"_s, u"2024-02-03 (토)"_s, u"[합 계]"_s}));
    EXPECT_EQ(column(w, 3), (QStringList{u"74000"_s, u"0"_s, u"74000"_s}));
    EXPECT_EQ(column(w, 2).last(), u"16"_s);

    // A long period by day asks first; No keeps what is on screen.
    setPeriod(w, u"2024-01-01"_s, u"2024-04-30"_s);
    msg.expect(u"MsgYesNo"_s, u"정말 일자별로 조회하시겠습니까?"_s, vbNo);
    press(w, Qt::Key_F5);
    EXPECT_EQ(msg.boxes().last().title, u"기간확인"_s);
    EXPECT_EQ(column(w, 1).size(), 3);
    // By month there is no question.
    w->findChild<QRadioButton *>(u"optGroup1"_s)->click();
    SettleEvents();
    EXPECT_EQ(column(w, 1), (QStringList{u"2024-01"_s, u"2024-02"_s, u"[합 계]"_s}));

    // The work table holds the last view until the window closes.
    auto rows = [] {
        QSqlQuery q(g_cnReport);
        q.exec(u"SELECT COUNT(*) FROM 기간매출집계"_s);
        return q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(rows(), 2);
    w->close();
    EXPECT_EQ(rows(), 0);
}

TEST_F(ReportWindows, AHeaderSortKeepsTheTotalLastWithItsSums)
{
    auto *w = open<FrmListSaleSum>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 2), (QStringList{u"95000"_s, u"50000"_s, u"145000"_s}));
    QHeaderView *header = w->spList()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    SettleEvents();
    EXPECT_EQ(column(w, 1), (QStringList{u"2024-02-03 (토)"_s, u"2024-02-01 (목)"_s, u"[합 계]"_s}));
    EXPECT_EQ(column(w, 2), (QStringList{u"50000"_s, u"95000"_s, u"145000"_s}));
    EXPECT_TRUE(w->spList()->IsBold(1, 3));

    // Lists without user sort ignore a header click.
    auto *lines = open<FrmListSaleByDate>();
    setPeriod(lines, u"2024-02-01"_s, u"2024-02-29"_s);
    press(lines, Qt::Key_F5);
    const QStringList before = column(lines, 3);
    QHeaderView *linesHeader = lines->spList()->horizontalHeader();
    QTest::mouseClick(linesHeader->viewport(), Qt::LeftButton, {},
                      QPoint(linesHeader->sectionViewportPosition(2) + 5, linesHeader->height() / 2));
    SettleEvents();
    EXPECT_EQ(column(lines, 3), before);
}

TEST_F(ReportWindows, ANewCategoryGetsItsColumnWhileTheWindowIsOpen)
{
    auto *w = open<FrmListSaleSum>();
    EXPECT_EQ(w->spList()->MaxCols(), 4);
    ASSERT_TRUE(execMain(u"INSERT INTO 매출구분 (구분코드, 구분명) VALUES (2, '행사')"_s));
    sale(u"2024-02-03"_s, u"12:00"_s, kim, kCut, 1, 10000, 0, 10000, 2, kLee);
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    ASSERT_EQ(w->spList()->MaxCols(), 5);
    EXPECT_EQ(w->spList()->GetText(5, 0), u"행사"_s);
    EXPECT_EQ(column(w, 5), (QStringList{u"0"_s, u"10000"_s, u"10000"_s}));
    EXPECT_EQ(column(w, 2).last(), u"155000"_s);
}

TEST_F(ReportWindows, TheTwoModesOfTheReceiptTotals)
{
    auto *w = open<FrmListReceiveSum>();
    w->setFormType(1);
    EXPECT_EQ(w->windowTitle(), u"기간 출금집계"_s);
    EXPECT_EQ(w->spList()->GetText(4, 0), u" "_s);
    EXPECT_FALSE(w->findChild<QCheckBox *>(u"chkPoint"_s)->isVisible());
    auto *client = w->findChild<QComboBox *>(u"cmbClient"_s);
    EXPECT_EQ(client->itemText(1).section(u' ', 1), u"미용재료(주)"_s) << "suppliers in mode 1";
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 5), (QStringList{u"45000"_s, u"45000"_s}));

    w->setFormType(0);
    EXPECT_EQ(w->windowTitle(), u"기간 입금집계"_s);
    EXPECT_EQ(w->spList()->MaxRows(), 0) << "switching the mode empties the grid";
    EXPECT_EQ(w->spList()->GetText(4, 0), u"포인트"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 1), (QStringList{u"2024-02-01 (목)"_s, u"[합 계]"_s}));

    // A period without receipts: the total row alone, with sums of 0.
    setPeriod(w, u"2024-02-10"_s, u"2024-02-20"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 5), QStringList{u"0"_s});

    // Unticking DC제외 stores the setting and views again.
    setPeriod(w, u"2024-03-01"_s, u"2024-03-31"_s);
    w->findChild<QCheckBox *>(u"chkDC"_s)->click();
    SettleEvents();
    EXPECT_EQ(column(w, 2), (QStringList{u"10500"_s, u"10500"_s}));
    EXPECT_EQ(GetAppSetting(u"입금집계DC제외"_s, QString(), u"환경설정"_s), u"0"_s);
}

TEST_F(ReportWindows, PlacementIsWrittenOnlyWhenTheWindowMoved)
{
    const QString ini = FormIniPath(u"FrmList기간매입"_s);
    auto *w = open<FrmListBuyByDate>();
    w->close();
    SettleEvents();
    EXPECT_FALSE(QFile::exists(ini));

    auto *moved = open<FrmListBuyByDate>();
    moved->move(moved->pos() + QPoint(1, 0));
    SettleEvents();
    moved->close();
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_FALSE(ReadFormIni(u"FrmList기간매입"_s, u"FormPosition"_s, u"Left"_s, QString()).isEmpty());
}

TEST_F(ReportWindows, DateButtonsAndTheChainBox)
{
    auto *w = open<FrmListSaleByDate>();
    setPeriod(w, u"2024-02-28"_s, u"2024-03-10"_s);
    w->udDateCng(0, false)->click();
    EXPECT_EQ(DateBoxText(w->spDate(0)), u"2024-02-29"_s) << "down is a day later";
    EXPECT_EQ(DateBoxText(w->spDate(1)), u"2024-03-10"_s);
    w->chkChain()->setChecked(true);
    w->udDateCng(0, false)->click();
    EXPECT_EQ(DateBoxText(w->spDate(0)), u"2024-03-01"_s);
    EXPECT_EQ(DateBoxText(w->spDate(1)), u"2024-03-01"_s);
    w->udDateCng(1, true)->click();
    EXPECT_EQ(DateBoxText(w->spDate(0)), u"2024-02-29"_s) << "up is a day earlier, chained both ways";
}

TEST_F(ReportWindows, AFilterWordThatNamesNoRecordIsRefusedNotFilteredOnCodeZero)
{
    auto *w = open<FrmListSaleByDate>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    SetPickerFactory(PickerKind::Employe, [](QWidget *parent) { return new StaffPicker(parent); });
    auto *staff = w->findChild<QComboBox *>(u"cmbEmploye"_s);
    staff->setEditText(u"없는직원"_s);
    msg.expect(u"MsgBox"_s, u"[없는직원]직원은(는) 등록되어 있지 않습니다."_s);
    w->btnView()->click();
    SettleEvents();
    EXPECT_EQ(w->spList()->MaxRows(), 0);

    // The built-in row chosen from the list lists the lines without staff.
    staff->setCurrentIndex(1);
    ASSERT_TRUE(staff->currentText().startsWith(u"00"_s));
    w->btnView()->click();
    SettleEvents();
    EXPECT_EQ(column(w, 4), (QStringList{u"샴푸"_s, QString()}));

    // A word naming one staff member is resolved and filters on that code.
    staff->setEditText(u"최유나"_s);
    w->btnView()->click();
    SettleEvents();
    EXPECT_EQ(staff->currentText(), u"02 최유나"_s);
    EXPECT_EQ(column(w, 3), (QStringList{u"O'Brien 헤어"_s, QString()}));
}

TEST_F(ReportWindows, EachReportWindowIsRegisteredOnceByName)
{
    RegisterReportWindows();
    QWidget parent;
    for (const QString &name : {u"FrmList기간매출"_s, u"FrmList매출집계"_s, u"FrmList입금집계"_s, u"FrmList기간매입"_s,
                                u"FrmList매입집계"_s}) {
        ASSERT_TRUE(IsWindowRegistered(name)) << name.toStdString();
        QWidget *first = CreateRegisteredWindow(name, &parent);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->objectName(), name);
        EXPECT_EQ(CreateRegisteredWindow(name, &parent), first) << "an open window is given again";
        windows << first;
    }
    EXPECT_NE(dynamic_cast<ITwoModeReport *>(CreateRegisteredWindow(u"FrmList입금집계"_s, &parent)), nullptr);
    for (QPointer<QWidget> &w : windows)
        delete w.data();
}

TEST_F(ReportWindows, AnUnknownNameKeepsTheFocusButNotFromTheCloseButton)
{
    SetPickerFactory(PickerKind::Client, [](QWidget *parent) { return new StaffPicker(parent); });
    auto *w = open<FrmListSaleSum>();
    QApplication::setActiveWindow(w);
    auto *client = w->findChild<QComboBox *>(u"cmbClient"_s);
    auto *product = w->findChild<QComboBox *>(u"cmbProduct"_s);
    client->setFocus();
    SettleEvents();
    client->setEditText(u"없는고객"_s);
    msg.expect(u"MsgBox"_s, u"[없는고객]고객은(는) 등록되어 있지 않습니다."_s);
    product->setFocus();
    QWidget *focus = FocusAfterQueue();
    EXPECT_TRUE(focus == client || focus == client->lineEdit()) << "the focus stays in the box";
    EXPECT_EQ(msg.pending(), 0);

    // Esc leaves through the close button: no look-up, no message.
    QPointer<QWidget> alive(w);
    QTest::keyClick(static_cast<QWidget *>(client->lineEdit()), Qt::Key_Escape);
    SettleEvents();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_F(ReportWindows, TheLedgerInBothModesWithColoursSubtotalsAndTotals)
{
    auto *w = open<FrmListLedger>();
    w->setFormType(0);
    EXPECT_EQ(w->windowTitle(), u"고객별 원장"_s);
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    SpreadGrid *g = w->spList();
    EXPECT_EQ(column(w, 2), (QStringList{u"O'Brien 헤어"_s, u"O'Brien 헤어"_s, u"[소 계]"_s, u"김민지"_s, u"김민지"_s,
                                         u"김민지"_s, u"[소 계]"_s, u"박서준"_s, u"박서준"_s, u"박서준"_s, u"[소 계]"_s,
                                         u"[합 계]"_s}));
    EXPECT_EQ(column(w, 10), (QStringList{u"0"_s, u"75000"_s, u"75000"_s, u"0"_s, u"20000"_s, u"50000"_s,
                                          u"50000"_s, u"70000"_s, u"65000"_s, u"85000"_s, u"85000"_s, u"210000"_s}));
    EXPECT_EQ(column(w, 7), (QStringList{QString(), u"80000"_s, u"80000"_s, QString(), u"20000"_s, u"30000"_s,
                                         u"50000"_s, QString(), QString(), u"20000"_s, u"20000"_s, u"150000"_s}))
        << "zeros of carried and receipt rows are empty";
    EXPECT_EQ(g->GetText(4, 12), u"이월: 70,000"_s);
    EXPECT_EQ(g->GetText(9, 12), u"5000"_s);
    EXPECT_EQ(g->ForeColor(4, 1), QColor(0, 80, 250)) << "a carried row";
    EXPECT_EQ(g->ForeColor(4, 9), QColor(250, 80, 0)) << "a receipt row";
    EXPECT_EQ(g->GetText(4, 9), u"입금(현금)"_s);
    EXPECT_NE(g->ForeColor(4, 2), QColor(250, 80, 0)) << "a sale row keeps the grid's colours";
    EXPECT_EQ(g->ColMerge(2), SpreadMerge::Restricted);

    w->setFormType(1);
    EXPECT_EQ(w->windowTitle(), u"매입처 원장"_s);
    EXPECT_EQ(g->MaxRows(), 0) << "switching the mode empties the grid";
    EXPECT_EQ(g->GetText(2, 0), u"상호명"_s);
    EXPECT_EQ(g->GetText(9, 0), u"출금액"_s);
    auto *client = w->findChild<QComboBox *>(u"cmbClient"_s);
    EXPECT_EQ(client->itemText(1).section(u' ', 1), u"미용재료(주)"_s) << "suppliers in mode 1";
    bool labelled = false;
    for (auto *label : w->findChildren<QLabel *>(u"SSPnlLabel"_s))
        labelled = labelled || label->text() == u"상호"_s;
    EXPECT_TRUE(labelled);
    // One party chosen: no subtotal row.
    client->setCurrentIndex(client->findText(QString::number(oneil).rightJustified(2, u'0') + u' ', Qt::MatchStartsWith));
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 3), (QStringList{u"[전기이월]"_s, u"2024-02-01"_s, u"2024-02-02"_s, QString()}));
    EXPECT_EQ(column(w, 10).last(), u"24000"_s);
}

TEST_F(ReportWindows, BalancesInBothModesAndTheZeroBalanceBox)
{
    SaveAppSetting(u"미수금전체체크"_s, u"1"_s, u"환경설정"_s);
    auto *w = open<FrmListBalance>();
    w->setFormType(0);
    EXPECT_EQ(w->windowTitle(), u"고객별 미수금현황"_s);
    setPeriod(w, u"2024-03-01"_s, u"2024-03-31"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 2), (QStringList{u"O'Brien 헤어"_s, u"김민지"_s, u"박서준"_s, u"[합 계]"_s}));
    EXPECT_EQ(column(w, 7), (QStringList{u"75000"_s, u"36500"_s, u"85000"_s, u"196500"_s}));

    w->setFormType(1);
    EXPECT_EQ(w->windowTitle(), u"매입처별 미불금현황"_s);
    EXPECT_EQ(w->spList()->MaxRows(), 0);
    EXPECT_EQ((QStringList{w->spList()->GetText(2, 0), w->spList()->GetText(5, 0), w->spList()->GetText(6, 0),
                           w->spList()->GetText(7, 0)}),
              (QStringList{u"상호명"_s, u"매입금액"_s, u"출금액"_s, u"미불금액"_s}));
    setPeriod(w, u"2023-01-01"_s, u"2023-01-31"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 7), (QStringList{u"0"_s, u"0"_s, u"0"_s}));

    // Unticked: only parties with a balance, stored, and viewed at once.
    w->findChild<QCheckBox *>(u"chkALL"_s)->click();
    SettleEvents();
    EXPECT_EQ(column(w, 2), QStringList{u"[합 계]"_s});
    EXPECT_EQ(GetAppSetting(u"미수금전체체크"_s, QString(), u"환경설정"_s), u"0"_s);
}

TEST_F(ReportWindows, PointsSortedByHeaderKeepTheirTotalLast)
{
    auto *w = open<FrmListPoints>();
    setPeriod(w, u"2024-03-01"_s, u"2024-03-31"_s);
    press(w, Qt::Key_F5);
    EXPECT_EQ(column(w, 7), (QStringList{u"95"_s, u"-2980"_s, u"20"_s, u"-2865"_s}));
    w->spList()->horizontalHeader()->sectionClicked(7);
    SettleEvents();
    EXPECT_EQ(w->spList()->GetText(2, 4), u"[합 계]"_s);
    EXPECT_EQ(w->spList()->GetText(7, 4), u"-2865"_s);
}

TEST_F(ReportWindows, TheClosingSheetViewsOnActivationWithItsFormulas)
{
    auto *w = new FrmListDailyClosing();
    windows << w;
    w->show();
    w->activateWindow();
    SettleEvents();
    ASSERT_GE(w->viewCount(), 1) << "showing the window views";
    const int shown = w->viewCount();
    SpreadGrid *s = w->spList();
    auto value = [s](int row) { return s->GetText(3, row); };
    EXPECT_EQ(value(1), u"196500"_s) << "today: what customers owe";
    EXPECT_EQ(value(15), u"196500"_s);
    EXPECT_EQ(s->GetText(4, 11), u"0점"_s);

    SetDateBoxText(w->spDate(0), u"2024-03-05"_s);
    SetDateBoxText(w->spDate(1), u"2024-03-05"_s);
    EXPECT_EQ(w->viewCount(), shown) << "a typed date does not view";
    w->spDate(1)->setFocus();
    QTest::keyClick(w->spDate(1), Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(w->viewCount(), shown + 1) << "Enter in a date box views once";
    // Sales 20,000; cash 10,000, card 20,000, points 3,000; receipt DC 500.
    EXPECT_EQ((QStringList{value(1), value(2), value(3), value(9), value(10), value(11), value(12), value(14),
                           value(15), value(16), value(17)}),
              (QStringList{u"210000"_s, u"20000"_s, u"20000"_s, u"10000"_s, u"20000"_s, u"3000"_s, u"500"_s,
                           u"-13500"_s, u"196500"_s, u"20"_s, u"3000"_s}));
    EXPECT_EQ(s->GetText(4, 11), u"3,000점"_s);
    const QString without = value(8);
    w->chkPointUse()->click();
    SettleEvents();
    EXPECT_EQ(without, u"30000"_s);
    EXPECT_EQ(value(8), u"33000"_s) << "points count as money taken in";
    EXPECT_EQ(value(14), u"-13500"_s) << "the period balance does not change";
    EXPECT_EQ(GetAppSetting(u"결산포인트포함"_s, QString(), u"환경설정"_s), u"1"_s);

    // Stepping a date views at once; the chain box moves the other date.
    w->findChild<QCheckBox *>(u"chkChain"_s)->setChecked(true);
    const int before = w->viewCount();
    w->udDateCng(0, false)->click();
    SettleEvents();
    EXPECT_EQ(w->viewCount(), before + 1);
    EXPECT_EQ(DateBoxText(w->spDate(1)), u"2024-03-06"_s);
    EXPECT_EQ(value(3), u"0"_s);

    // A view whose query fails shows its box once: coming back to the
    // window from that box does not view again.
    QSqlQuery(g_cnMain).exec(u"ALTER TABLE 수금 RENAME TO 수금_보관"_s);
    // The opening balance's look-up tells it, once: the view ends there.
    msg.expect(u"MsgError"_s, u"수금"_s);
    auto *other = new QWidget();
    windows << other;
    const int failing = w->viewCount();
    msg.setWhileShown([other](const MsgBoxCall &) {
        other->show();
        other->activateWindow();
        QApplication::processEvents();
    });
    w->udDateCng(0, true)->click();
    SettleEvents();
    w->activateWindow();
    SettleEvents();
    msg.setWhileShown({});
    EXPECT_EQ(w->viewCount(), failing + 1);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "one view, one box";
}

namespace {

// The largest line a sale can hold, for a customer on a day, as a bare row
// (the record would refuse the balance it moves).
QString largestLine(const QString &day, const QString &time, int client, int product)
{
    return u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액) VALUES ('"_s + day
           + u"', '"_s + time + u"', "_s + QString::number(client) + u", "_s + QString::number(product)
           + u", 1, 922337203685477, 0, "_s + QString::number(Money::fromWon(922337203685477).units()) + u')';
}

}

// A day whose sales add up past the money's range (the largest line a sale
// can hold beside another sale of the day): the closing sheet shows no
// figure for them nor for the rows worked out from them (never 0, nor one
// wrapped round), keeps the figures that can be held, and tells the user
// once for each view.
TEST_F(ReportWindows, TheClosingSheetTellsOnceOfSalesPastTheMoneyRange)
{
    ASSERT_TRUE(execMain(largestLine(u"2026-03-15"_s, u"09:00"_s, kim, kCut)));
    sale(u"2026-03-15"_s, u"09:10"_s, park, kCut, 1, 12000, 0, 12000, 0, kLee);
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    auto *w = new FrmListDailyClosing();
    windows << w;
    w->show();
    w->activateWindow();
    SettleEvents();
    ASSERT_EQ(w->viewCount(), 1) << "showing the window views today";
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "told once for the view";
    SpreadGrid *s = w->spList();
    auto value = [s](int row) { return s->GetText(3, row); };
    auto shown = [s](int row) { return s->CellText(3, row); };
    EXPECT_EQ(value(1), u"196500"_s) << "what customers owed before today is held";
    for (int row : {2, 3, 14, 15}) {
        EXPECT_EQ(value(row), QString()) << "row " << row;
        EXPECT_EQ(shown(row), QString()) << "row " << row << " shows " << shown(row).toStdString();
    }
    EXPECT_EQ(value(6), u"0"_s);
    EXPECT_EQ(value(8), u"0"_s) << "nothing received";

    // Each view tells once more: F5, and the option that views again.
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    press(w, Qt::Key_F5);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 2);
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    w->chkPointUse()->click();
    SettleEvents();
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 3) << "one view, one box";
    for (int row : {2, 3, 14, 15})
        EXPECT_EQ(value(row), QString()) << "row " << row;
}

// Sales of a period that add up past the money's range: 이익분석's total
// row shows no sales, profit or ratio (never one wrapped round), the rows
// whose sums are held keep theirs, and the user is told once for the view.
TEST_F(ReportWindows, ProfitTellsOnceOfSumsPastTheMoneyRange)
{
    ASSERT_TRUE(execMain(largestLine(u"2026-03-15"_s, u"09:00"_s, kim, kCut)));
    sale(u"2026-03-15"_s, u"09:10"_s, park, kCut, 1, 12000, 0, 12000, 0, kLee);
    auto *w = open<FrmListProfit>();
    setPeriod(w, u"2026-03-15"_s, u"2026-03-15"_s);
    msg.expect(u"MsgWarn"_s, SumPastRangeText());
    press(w, Qt::Key_F5);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 1) << "told once";
    SpreadGrid *grid = w->spList();
    const int total = grid->MaxRows();
    ASSERT_EQ(total, 3);
    ASSERT_EQ(grid->GetText(2, total), kTotalLabel);
    EXPECT_EQ(grid->GetText(5, 1), u"922337203685477"_s) << "his line alone is held";
    for (int col : {5, 6, 7}) {
        EXPECT_EQ(grid->GetText(col, total), QString()) << "column " << col;
        EXPECT_EQ(grid->CellText(col, total), QString()) << "column " << col;
    }
}

// A customer's ledger whose balances go past the money's range: the carried
// balances of the parties shown adding up past it, a running balance past
// it, and one party's own carried balance past it. A balance that cannot be
// held shows no figure (never 0, nor one wrapped round, nor an empty cell
// nobody explains), the ones that can keep theirs, and the user is told once
// for the view.
TEST_F(ReportWindows, TheLedgerTellsOnceOfBalancesPastTheMoneyRange)
{
    const auto customer = [](const QString &name) {
        CClient c;
        c.setFldSection(0);
        c.setFldName(name);
        EXPECT_TRUE(c.Save(true)) << name.toStdString();
        return c.fldCode();
    };
    const int aram = customer(u"가람"_s), bomi = customer(u"가나"_s), chan = customer(u"가온"_s);
    struct Case {
        const char *what;
        std::function<void()> moves;
        QString day;                 // the period, one day
        QStringList balances;        // column 잔액, the total row last
        QString carried;             // the total row's "이월: …"
    };
    // Each case's parties carry what the one before left them; no party's
    // own moves add up past the range but the last case's.
    const Case cases[] = {
        {"carried balances adding up past the range",
         [&] {
             ASSERT_TRUE(execMain(largestLine(u"2026-04-01"_s, u"09:00"_s, bomi, kCut)));
             receipt(u"2026-04-10"_s, bomi, 0, 200000);
             sale(u"2026-04-10"_s, u"10:00"_s, park, kCut, 1, 12000, 0, 12000, 0, kLee);
         },
         u"2026-04-10"_s,
         {u"922337203685477"_s, u"922337203485477"_s, u"922337203485477"_s, u"85000"_s, u"97000"_s, u"97000"_s,
          u"922337203582477"_s},
         u"이월: "_s},
        {"a running balance past the range",
         [&] {
             sale(u"2026-06-01"_s, u"10:00"_s, aram, kCut, 1, 1000, 0, 1000, 0, kLee);
             ASSERT_TRUE(execMain(largestLine(u"2026-06-15"_s, u"09:00"_s, aram, kCut)));
         },
         u"2026-06-15"_s, {u"1000"_s, QString(), QString()}, u"이월: 1,000"_s},
        {"a party's own carried balance past the range",
         [&] {
             sale(u"2026-07-01"_s, u"10:00"_s, chan, kCut, 1, 1000, 0, 1000, 0, kLee);
             ASSERT_TRUE(execMain(largestLine(u"2026-07-02"_s, u"09:00"_s, chan, kCut)));
             receipt(u"2026-07-10"_s, chan, 0, 1000);
         },
         u"2026-07-10"_s, {QString(), QString(), QString()}, u"이월: "_s},
    };
    auto *w = open<FrmListLedger>();
    w->setFormType(0);
    SpreadGrid *g = w->spList();
    qsizetype told = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.moves();
        setPeriod(w, c.day, c.day);
        if (&c == &cases[2] && !DbEngine::isServer(g_cnMain)) {
            // The file engine's own sum of them fails the whole read: told
            // as such, no list.
            msg.expect(u"MsgError"_s, u"integer overflow"_s);
            press(w, Qt::Key_F5);
            EXPECT_EQ(msg.pending(), 0);
            continue;
        }
        msg.expect(u"MsgWarn"_s, SumPastRangeText());
        press(w, Qt::Key_F5);
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(msg.boxes().size(), ++told) << "told once for the view";
        const int total = g->MaxRows();
        ASSERT_GT(total, 0);
        ASSERT_EQ(g->GetText(2, total), kTotalLabel);
        EXPECT_EQ(column(w, 10), c.balances);
        for (int row = 1; row <= total; ++row) {
            if (c.balances.value(row - 1).isEmpty())
                EXPECT_EQ(g->CellText(10, row), QString()) << "row " << row;
        }
        EXPECT_EQ(g->GetText(4, total), c.carried);
    }
}

// The customers' balances going past the money's range: one party's balance
// at the period's end, then another's own carried balance. A figure that
// cannot be held shows none (never 0, nor one wrapped round), and nor does a
// total of it, in every view of the list (the zero-balance box unticked,
// a header sort); the figures that can be held keep theirs, and the user is
// told once for each view.
TEST_F(ReportWindows, BalancesTellOnceOfFiguresPastTheMoneyRange)
{
    SaveAppSetting(u"미수금전체체크"_s, u"1"_s, u"환경설정"_s);
    const auto customer = [](const QString &name) {
        CClient c;
        c.setFldSection(0);
        c.setFldName(name);
        EXPECT_TRUE(c.Save(true)) << name.toStdString();
        return c.fldCode();
    };
    const int aram = customer(u"가람"_s), bomi = customer(u"가나"_s);
    struct Case {
        const char *what;
        std::function<void()> moves;
        QString day;                 // the period, one day
        QString party;
        QStringList figures;         // the party's 이월, 매출금액, 입금액, 미수금액
        QStringList totals;          // the same columns of the total row
    };
    const Case cases[] = {
        {"a party's balance at the period's end past the range",
         [&] {
             ASSERT_TRUE(execMain(largestLine(u"2026-04-01"_s, u"09:00"_s, aram, kCut)));
             sale(u"2026-04-10"_s, u"10:00"_s, aram, kCut, 1, 1000, 0, 1000, 0, kLee);
         },
         u"2026-04-10"_s, u"가람"_s, {u"922337203685477"_s, u"1000"_s, u"0"_s, QString()},
         {QString(), u"1000"_s, u"0"_s, QString()}},
        {"a party's own carried balance past the range",
         [&] {
             ASSERT_TRUE(execMain(largestLine(u"2026-05-01"_s, u"09:00"_s, bomi, kCut)));
             ASSERT_TRUE(execMain(largestLine(u"2026-05-02"_s, u"09:00"_s, bomi, kCut)));
             receipt(u"2026-05-10"_s, bomi, 0, 1000);
         },
         u"2026-05-10"_s, u"가나"_s, {QString(), u"0"_s, u"1000"_s, QString()},
         {QString(), u"0"_s, u"1000"_s, QString()}},
    };
    auto *w = open<FrmListBalance>();
    w->setFormType(0);
    SpreadGrid *g = w->spList();
    QCheckBox *all = w->findChild<QCheckBox *>(u"chkALL"_s);
    qsizetype told = 0;
    const auto figuresOf = [g](int row) {
        QStringList texts;
        for (int col = 4; col <= 7; ++col) {
            texts << g->GetText(col, row);
            if (texts.last().isEmpty()) {
                EXPECT_EQ(g->CellText(col, row), QString()) << "row " << row << " column " << col;
            }
        }
        return texts;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.moves();
        setPeriod(w, c.day, c.day);
        if (&c == &cases[1] && !DbEngine::isServer(g_cnMain)) {
            // The file engine's own sum of them fails the whole read: told
            // as such, no list.
            msg.expect(u"MsgError"_s, u"integer overflow"_s);
            press(w, Qt::Key_F5);
            EXPECT_EQ(msg.pending(), 0);
            continue;
        }
        // Every view: F5, the zero-balance box unticked (its rows without
        // the balances of 0), a header sort.
        const std::function<void()> views[] = {
            [&] { press(w, Qt::Key_F5); },
            [&] {
                all->click();
                SettleEvents();
            },
            [&] {
                g->horizontalHeader()->sectionClicked(7);
                SettleEvents();
            },
        };
        for (const auto &view : views) {
            msg.expect(u"MsgWarn"_s, SumPastRangeText());
            view();
            EXPECT_EQ(msg.pending(), 0);
            EXPECT_EQ(msg.boxes().size(), ++told) << "told once for the view";
            const int total = g->MaxRows();
            ASSERT_GT(total, 0);
            ASSERT_EQ(g->GetText(2, total), kTotalLabel);
            const int row = int(column(w, 2).indexOf(c.party)) + 1;
            ASSERT_GT(row, 0) << "the party is listed";
            EXPECT_EQ(figuresOf(row), c.figures);
            EXPECT_EQ(figuresOf(total), c.totals);
            EXPECT_EQ(g->GetText(7, int(column(w, 2).indexOf(u"박서준"_s)) + 1), u"85000"_s)
                << "a balance that can be held keeps its figure";
        }
        // Ticked again for the next case: a view of its own, told once.
        msg.expect(u"MsgWarn"_s, SumPastRangeText());
        all->click();
        SettleEvents();
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(msg.boxes().size(), ++told);
    }
}

TEST_F(ReportWindows, LedgerAndBalancesPrintAndExportWithTheirSettings)
{
    LaunchRecorder launches;
    auto printer = std::make_unique<RecordingPrinter>();
    RecordingPrinter *recorder = printer.get();
    g_oPrint = std::move(printer);
    g_oPrint->Init(u"누리빗"_s);
    auto *ledger = open<FrmListLedger>();
    ledger->setFormType(1);
    setPeriod(ledger, u"2024-02-01"_s, u"2024-02-29"_s);
    press(ledger, Qt::Key_F5);
    msg.expect(u"MsgInfo"_s, u"PDF"_s);
    press(ledger, Qt::Key_F8);
    auto *balances = open<FrmListBalance>();
    balances->setFormType(0);
    setPeriod(balances, u"2024-02-01"_s, u"2024-02-29"_s);
    press(balances, Qt::Key_F5);
    msg.expect(u"MsgInfo"_s, u"PDF"_s);
    press(balances, Qt::Key_F8);
    ASSERT_EQ(recorder->calls.size(), 2);
    EXPECT_EQ(recorder->calls[0].title, u"매입처 원장"_s);
    EXPECT_EQ(recorder->calls[0].orientation, 2);
    EXPECT_EQ(recorder->calls[0].margins, (QList<double>{0.8, 0.25, 0.5, 0.5}));
    EXPECT_EQ(recorder->calls[1].formName, u"FrmList미수금"_s);
    EXPECT_EQ(recorder->calls[1].title, u"고객별 미수금현황"_s);
    EXPECT_EQ(recorder->calls[1].subTitle, u"( 거래기간: 2024-02-01 - 2024-02-29 )"_s);
    EXPECT_EQ(recorder->calls[1].margins, (QList<double>{0.15, 0.15, 0.5, 0.5}));

    msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbYes);
    msg.expect(u"MsgInfo"_s, u"파일은 다음 위치에 저장되었습니다."_s);
    press(balances, Qt::Key_F7);
    EXPECT_EQ(QDir(folder->file(u"ExpExcel"_s)).entryList({u"Exp*.XLS"_s}, QDir::Files).size(), 1);

    // Closing empties the work table.
    balances->close();
    SettleEvents();
    QSqlQuery q(g_cnReport);
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM 고객별미수금"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// The chain box of the report windows is a check box drawn as a push button:
// it looks as a checkable push button of its size looks, ticked or not, and
// the whole button takes the click.
TEST_F(ReportWindows, TheChainBoxIsACheckBoxDrawnAsAPushButton)
{
    const std::function<QWidget *()> windows[] = {
        [this] { return open<FrmListSaleByDate>(); },
        [this] { return open<FrmListDailyClosing>(); },
    };
    for (const auto &openWindow : windows) {
        QWidget *w = openWindow();
        SCOPED_TRACE(w->objectName().toStdString());
        auto *chain = w->findChild<QCheckBox *>(u"chkChain"_s);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->text(), u"-"_s);
        EXPECT_EQ(chain->toolTip(), u"양쪽 날짜 동시에 변경"_s);

        auto *button = new QPushButton(chain->text(), chain->parentWidget());
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setFont(chain->font());
        button->setGeometry(QRect(chain->geometry().topLeft() + QPoint(0, 40), chain->size()));
        button->show();
        SettleEvents();
        for (const bool ticked : {false, true}) {
            chain->setChecked(ticked);
            button->setChecked(ticked);
            EXPECT_EQ(chain->grab().toImage(), button->grab().toImage()) << "ticked " << ticked;
        }
        delete button;

        chain->setChecked(false);
        QTest::mouseClick(chain, Qt::LeftButton, {}, QPoint(chain->width() - 2, chain->height() - 2));
        EXPECT_TRUE(chain->isChecked()) << "a click at the button's corner ticks it";
        w->close();
    }
}

// ------------------------------------------------------------- on paper

namespace {

class PaperReport : public ReportWindows
{
protected:
    void TearDown() override
    {
        SetShopPrinter(PrinterUse::A4, QString());
        ReportWindows::TearDown();
    }
};

} // namespace

// A report goes to the shop's A4 printer (not the system's default), as one
// job called by the report's title, each page A4 with the title, the period
// and the rows.
TEST_F(PaperReport, AReportPrintsOnTheA4PrinterUnderItsTitle)
{
    ASSERT_TRUE(PrintServer::running());
    ASSERT_TRUE(PrintServer::reset());
    ASSERT_TRUE(PrintServer::admin(u"lpadmin"_s, {u"-d"_s, PrintServer::kRoll}));
    SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
    g_oPrint = CreateSpreadPrinter();
    g_oPrint->Init(u"누리빗"_s);
    auto *w = open<FrmListBuySum>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-03"_s);
    press(w, Qt::Key_F5);
    press(w, Qt::Key_F8);
    EXPECT_TRUE(msg.boxes().isEmpty());
    EXPECT_TRUE(g_oPrint->lastOutputFile().isEmpty()) << "on paper, no PDF kept";
    const auto jobs = PrintServer::waitForPrinted(PrintServer::kA4, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, u"기간 매입집계"_s) << "not the window's name";
    const QSizeF page = PrintServer::pdfPageSizeMm(jobs[0].pdf);
    EXPECT_NEAR(std::min(page.width(), page.height()), 210, 1);
    EXPECT_NEAR(std::max(page.width(), page.height()), 297, 1);
    const QString text = PrintServer::pdfText(jobs[0].pdf);
    for (const QString &expected : {u"기간 매입집계"_s, u"2024-02-01 - 2024-02-03"_s, u"74,000"_s, u"[합 계]"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
    // The page's number: its narrow blanks between words of one letter
    // each are left to the words' places.
    EXPECT_EQ(PrintServer::findTexts(PrintServer::pdfWords(jobs[0].pdf), u"1 / 1"_s).size(), 1);
    EXPECT_TRUE(PrintServer::printed(PrintServer::kRoll).isEmpty());
}

// A name longer than its column ends, on paper as on screen, in an
// ellipsis inside the column: the column's edge never cuts a syllable.
TEST_F(PaperReport, ALongNameEndsInsideItsColumnInAnEllipsis)
{
    ASSERT_TRUE(PrintServer::running());
    ASSERT_TRUE(PrintServer::reset());
    SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
    // The purchases list the supplier and the product: both names far wider
    // than their columns.
    const QString supplierName = u"미용재료 도매유통 주식회사 서울강남 본점 물류센터 제이동"_s;
    const QString productName = u"프리미엄 케라틴 단백질 클리닉 샴푸 대용량 리필 팩 구백밀리"_s;
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.prepare(u"UPDATE 고객 SET 고객명 = ? WHERE 고객코드 = ?"_s));
    q.addBindValue(supplierName);
    q.addBindValue(supply);
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.prepare(u"UPDATE 상품 SET 상품명 = ? WHERE 상품코드 = ?"_s));
    q.addBindValue(productName);
    q.addBindValue(kShampoo);
    ASSERT_TRUE(q.exec());

    const PlacingSpreadPrinter *placing = InstallPlacingPrinter(u"누리빗"_s);
    auto *w = open<FrmListBuyByDate>();
    setPeriod(w, u"2024-02-01"_s, u"2024-02-29"_s);
    press(w, Qt::Key_F5);
    press(w, Qt::Key_F8);
    EXPECT_TRUE(msg.boxes().isEmpty());
    const auto words = ExpectOneGridPrintedInsideItsColumns(*placing);
    ASSERT_FALSE(words.isEmpty());
    const QStringList names = ExpectNamesEndInAnEllipsis(words, {supplierName, productName});
    EXPECT_TRUE(names.contains(supplierName.first(4))) << "the supplier's long name is on the paper";
}

// A total row's figures are read whole on paper as on screen: 기간
// 매출현황's total quantity of 12,661 and its total past a trillion, in
// columns too narrow for them by design, come out whole inside their
// columns (they came out "####").
TEST_F(PaperReport, ATotalRowsFiguresArePrintedWhole)
{
    ASSERT_TRUE(PrintServer::running());
    ASSERT_TRUE(PrintServer::reset());
    SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
    for (int i = 0; i < 120; ++i) {
        const double quantity = i == 0 ? 166 : 105;
        const qint64 total = i == 0 ? 1499999985000 : 105000;
        sale(u"2026-12-15"_s, QTime(9, 0).addSecs(60 * i).toString(u"HH:mm"_s), i % 2 ? kim : park, kCut, quantity,
             double(total) / quantity, 0, total, 0, kChoi);
    }
    const PlacingSpreadPrinter *placing = InstallPlacingPrinter(u"누리빗"_s);
    auto *w = open<FrmListSaleByDate>();
    setPeriod(w, u"2026-12-15"_s, u"2026-12-15"_s);
    press(w, Qt::Key_F5);
    SpreadGrid *grid = w->spList();
    const int totalRow = grid->MaxRows();
    ASSERT_EQ(grid->GetText(1, totalRow).isEmpty() ? grid->GetText(2, totalRow) : grid->GetText(1, totalRow),
              kTotalLabel);
    // Where a column stands among the printed ones.
    const auto printedColumn = [grid](const QString &title) {
        int at = 0;
        for (int col = 1; col <= grid->MaxCols(); ++col) {
            if (grid->GetText(col, 0) == title)
                return at;
            at += !grid->IsColHidden(col) && grid->ColWidthPixels(col) > 0;
        }
        return -1;
    };
    const int quantity = printedColumn(u"수량"_s);
    const int amount = printedColumn(u"판매금액"_s);
    ASSERT_GE(quantity, 0);
    ASSERT_GE(amount, 0);

    press(w, Qt::Key_F8);
    EXPECT_TRUE(msg.boxes().isEmpty());
    const auto texts = ExpectOneGridPrintedInsideItsColumns(*placing);
    ASSERT_FALSE(texts.isEmpty());
    const PlacingSpreadPrinter::Placed &placed = placing->placed[0];
    // The total row ends the last page, in the columns of the first.
    const auto pdf = PrintServer::printed(PrintServer::kA4).value(0).pdf;
    const auto allTexts = PrintedTexts(PrintServer::pdfWords(pdf), placed);
    for (const auto &[figure, printed] : {std::pair{u"12,661"_s, quantity}, std::pair{u"1,500,012,480,000"_s, amount}}) {
        SCOPED_TRACE(figure.toStdString());
        const auto found = std::find_if(allTexts.begin(), allTexts.end(), [&](const auto &t) { return t.text == figure; });
        ASSERT_NE(found, allTexts.end()) << "the total printed whole";
        const auto [left, right] = placed.columns[printed];
        EXPECT_GE(found->left, left);
        EXPECT_LE(found->right, right) << "inside its column";
    }
}

// What the screen shows whole is whole on paper: the 시간 and 일자 of
// every line, whatever the desktop's font (one that sets figures narrower
// than the print font makes the screen's columns narrower), the table over
// the page's printable width; a staff name the screen cuts, in a column
// dragged nearly shut, ends in "…" inside its column and the table's border.
TEST_F(PaperReport, WhatTheScreenShowsWholeIsWholeOnPaper)
{
    ASSERT_TRUE(PrintServer::running());
    SetShopPrinter(PrinterUse::A4, PrintServer::kA4);
    for (const int client : {kim, obrien, park})
        sale(u"2026-12-15"_s, u"21:05"_s, client, kCut, 1, 20000, 0, 20000, 0, kChoi);
    const struct {
        const char *name;
        QString desktopFont;   // empty: the kit's own
        int staffPixels;       // the 담당자 column; 0: as designed
    } cases[] = {
        {"the kit's desktop font", QString(), 0},
        {"a desktop font with narrow figures", u"NanumGothicCoding"_s, 0},
        {"the staff column dragged nearly shut", u"NanumGothicCoding"_s, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PrintServer::reset());
        msg.clear();
        std::optional<DesktopFont> desktop;
        if (!c.desktopFont.isEmpty())
            desktop.emplace(c.desktopFont);
        const PlacingSpreadPrinter *placing = InstallPlacingPrinter(u"누리빗"_s);
        auto *w = open<FrmListSaleByDate>();
        setPeriod(w, u"2026-12-15"_s, u"2026-12-15"_s);
        press(w, Qt::Key_F5);
        SpreadGrid *grid = w->spList();
        int timeCol = 0, staffCol = 0;
        for (int col = 1; col <= grid->MaxCols(); ++col) {
            if (grid->GetText(col, 0) == u"시간"_s)
                timeCol = col;
            if (grid->GetText(col, 0) == u"담당자"_s)
                staffCol = col;
        }
        ASSERT_GT(timeCol, 0);
        ASSERT_GT(staffCol, 0);
        if (c.staffPixels > 0)
            grid->SetColWidthPixels(staffCol, c.staffPixels);
        // What the screen shows: the time whole, the staff name whole or cut.
        const auto shown = [grid](int col) {
            const QFontMetricsF metrics(grid->font(), grid->viewport());
            return FitCellText(grid->CellText(col, 1), metrics, grid->ColWidthPixels(col) - 2 * kCellTextMargin,
                               false);
        };
        ASSERT_EQ(shown(timeCol), u"21:05"_s);
        ASSERT_EQ(shown(staffCol) == u"최유나"_s, c.staffPixels == 0) << shown(staffCol).toStdString();

        press(w, Qt::Key_F8);
        EXPECT_TRUE(msg.boxes().isEmpty());
        const auto words = ExpectOneGridPrintedInsideItsColumns(*placing);
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(CountWords(words, u"21:05"_s), 3) << "every line says when it was";
        EXPECT_GE(CountWords(words, u"2026-12-15"_s), 1);
        for (const auto &word : words)
            EXPECT_FALSE(word.text.startsWith(u"2026-12-"_s) && word.text != u"2026-12-15"_s) << word.text.toStdString();
        const PlacingSpreadPrinter::Placed &placed = placing->placed[0];
        EXPECT_NEAR(placed.columns.last().second, placed.areaRight, 0.5) << "the table takes the page's width";
        // The staff column is the last printed one.
        int staffWords = 0;
        for (const auto &word : WordsInColumn(words, placed, int(placed.columns.size()) - 1)) {
            if ((word.top + word.bottom) / 2 < placed.headerBottom)
                continue;
            ++staffWords;
            const QString expected = c.staffPixels == 0 ? u"최유나"_s : QString(QChar(0x2026));
            EXPECT_EQ(word.text, expected) << "the name whole, or only the mark as on screen";
        }
        EXPECT_EQ(staffWords, 3);
        delete w;
    }
}
