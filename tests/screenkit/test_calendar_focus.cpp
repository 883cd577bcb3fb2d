// The date picker, the date pairs, the progress window, the focus routines,
// the required-field check and the shell routines.

#include "screenkit/FrmCalendar.h"
#include "screenkit/FrmProgress.h"
#include "screenkit/HCText.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpread60.h"
#include "screenkit/modDateBoxes.h"
#include "screenkit/modFrmCtrl.h"
#include "screenkit/modSystem.h"
#include "shell/Globals.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A date box that is no line edit: it holds its text itself.
class CellDateBox : public QWidget, public IDateBox
{
public:
    // DateText and SetDateText only read and write m_text, so the date routines reach this box
    // through IDateBox alone, with no line edit inside it.
    QString DateText() const override { return m_text; }
    void SetDateText(const QString &text) override { m_text = text; }

private:
    // Starts empty; it holds only what SetDateText last stored.
    QString m_text;
};

// The three kinds of date box that ChainedDatePairs runs the same checks on.
enum class DateBoxKind { LineEdit, OwnDateBox, OneCellGrid };

// Returns a widget with no parent, which the caller must own; LineEdit, and any value not named in
// the switch, gives a plain QLineEdit.
QWidget *newDateBox(DateBoxKind kind)
{
    switch (kind) {
    case DateBoxKind::OwnDateBox:
        return new CellDateBox;
    case DateBoxKind::OneCellGrid: {
        auto *grid = new SpreadGrid;
        // The grid is set up as a date box by InitDateSpread before it is returned.
        InitDateSpread(grid, false);
        return grid;
    }
    default:
        return new QLineEdit;
    }
}

// A report window's date pair: from and to boxes with the chain box between.
class DatePairWindow : public QWidget
{
public:
    // The layout order is from box, chain check box, then to box; the two boxes are named through
    // ControlArrayName with indices 0 and 1.
    explicit DatePairWindow(DateBoxKind kind = DateBoxKind::LineEdit)
    {
        auto *layout = new QHBoxLayout(this);
        for (int i = 0; i < 2; ++i) {
            QWidget *box = newDateBox(kind);
            // The window takes ownership of the box, so it is deleted with the window.
            box->setParent(this);
            box->setObjectName(ControlArrayName(u"spDate"_s, i));
            layout->addWidget(box);
            boxes[i] = box;
            // The chain box is added right after the first box so that it sits between the two
            // dates.
            if (i == 0) {
                chain = new QCheckBox(u"-"_s, this);
                chain->setObjectName(u"chkChain"_s);
                layout->addWidget(chain);
            }
        }
        // Different start texts for each box let the tests tell which box was changed by a chain.
        SetDateBoxText(boxes[0], u"2026-03-01"_s);
        SetDateBoxText(boxes[1], u"2026-03-31"_s);
    }
    // Reads through DateBoxText, so the same call works for all three box kinds.
    QString date(int i) const { return DateBoxText(boxes[i]); }

    QWidget *boxes[2] = {nullptr, nullptr};
    QCheckBox *chain = nullptr;
};

// An edit window: a few inputs in tab order.
class InputWindow : public QWidget
{
public:
    // The four controls are added in the order name, phone, kind, save; the focus tests depend on
    // it: Return from name reaches phone, and Enter on save wraps back to name.
    InputWindow()
    {
        auto *layout = new QHBoxLayout(this);
        name = new QLineEdit(this);
        phone = new QLineEdit(this);
        kind = new QComboBox(this);
        // Editable, so the combo box has a lineEdit that setEditText and SelectAllText work on.
        kind->setEditable(true);
        save = new QPushButton(u"저장"_s, this);
        for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(phone),
                           static_cast<QWidget *>(kind), static_cast<QWidget *>(save)})
            layout->addWidget(w);
    }
    QLineEdit *name = nullptr;
    QLineEdit *phone = nullptr;
    QComboBox *kind = nullptr;
    QPushButton *save = nullptr;
};

class ScreenRoutines : public ProgramTest
{
protected:
    // The base set-up runs first, then the application title is set before each test.
    void SetUp() override
    {
        ProgramTest::SetUp();
        g_sAppTitle = u"누리빗"_s;
    }
};

// The calendar's table of days and the cell of a day of the shown month.
QModelIndex dayCell(QCalendarWidget *calendar, int day, QTableView **viewOut)
{
    // The first QTableView under the calendar is its grid of days; it is passed back through
    // viewOut even when null.
    auto *view = calendar->findChild<QTableView *>();
    *viewOut = view;
    if (!view)
        return {};
    QAbstractItemModel *model = view->model();
    // Days of the shown month lie between the two runs of neighbouring days.
    bool inMonth = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const QModelIndex index = model->index(row, col);
            bool ok = false;
            const int shown = model->data(index).toInt(&ok);
            // Cells whose data does not read as a number are passed over.
            if (!ok)
                continue;
            // Example: with March shown, the leading 26..29 of February are skipped, the first 1
            // turns inMonth on, and the 1 of April turns it off, so day 3 matches only the 3rd of
            // March.
            if (shown == 1)
                inMonth = !inMonth;
            if (inMonth && shown == day)
                return index;
        }
    }
    // Invalid when the calendar has no table or the day is not in the shown month.
    return {};
}

}

TEST_F(ScreenRoutines, CalendarPicksByClickAndByEnter)
{
    QLineEdit anchor;
    anchor.resize(120, 24);
    anchor.move(200, 150);
    ShowActive(&anchor);

    // Escape leaves the start date; the window sits just below its control.
    QPoint calendarAt;
    QString caption;
    // The handler runs on the calendar window while ShowCalendar waits for it to close.
    OnNextModal([&](QWidget *w) {
        caption = w->windowTitle();
        calendarAt = w->pos();
        auto *cal = qobject_cast<FrmCalendar *>(w);
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->MonthView1()->selectedDate(), QDate(2024, 2, 29));
        QTest::keyClick(KeyTarget(w), Qt::Key_Escape);
    });
    EXPECT_EQ(ShowCalendar(u"2024-02-29"_s, &anchor), u"2024-02-29"_s);
    EXPECT_EQ(caption, u"일자 선택"_s);
    // The calendar opens at the anchor's bottom-left corner in global coordinates.
    EXPECT_EQ(calendarAt, anchor.mapToGlobal(QPoint(0, anchor.height())));

    // A click on the 3rd of March picks it.
    OnNextModal([](QWidget *w) {
        auto *cal = qobject_cast<FrmCalendar *>(w);
        ASSERT_NE(cal, nullptr);
        // Right from 29 February selects 1 March, which makes March the shown month, so dayCell
        // looks for 3 in March.
        QTest::keyClick(cal->MonthView1()->findChild<QTableView *>(), Qt::Key_Right);
        QTableView *view = nullptr;
        const QModelIndex third = dayCell(cal->MonthView1(), 3, &view);
        ASSERT_TRUE(third.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    });
    EXPECT_EQ(ShowCalendar(u"2024-02-29"_s, &anchor), u"2024-03-03"_s);

    // Enter picks the date the arrows moved to.
    OnNextModal([](QWidget *w) {
        auto *view = w->findChild<QTableView *>();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        // From 30 December 2024, two Rights reach 1 January 2025 and Down adds a week, giving 8
        // January, which Return picks.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    });
    EXPECT_EQ(ShowCalendar(u"2024-12-30"_s, &anchor), u"2025-01-08"_s);

    // A start text that is no date opens on today and Escape gives nothing.
    for (const QString &start : {u"abc"_s, QString(), u"2024-02-30"_s}) {
        OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(ShowCalendar(start, &anchor), QString()) << start.toStdString();
    }
}

TEST_F(ScreenRoutines, CalendarTextKeepsOnlyDates)
{
    FrmCalendar cal;
    cal.setText(u"2024/2/29"_s);
    // The text is kept in the caller's own form, not rewritten as 2024-02-29.
    EXPECT_EQ(cal.Text(), u"2024/2/29"_s) << "kept as the caller wrote it";
    EXPECT_EQ(cal.MonthView1()->selectedDate(), QDate(2024, 2, 29));
    cal.setText(u"not a date"_s);
    // 2023 has no 29 February, so this text, like the one before it, is ignored and the earlier
    // text and selection stay.
    cal.setText(u"2023-02-29"_s);
    EXPECT_EQ(cal.Text(), u"2024/2/29"_s);
    EXPECT_EQ(cal.MonthView1()->selectedDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(cal.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(cal.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST_F(ScreenRoutines, ChainedDatePairs)
{
    for (const DateBoxKind kind : {DateBoxKind::LineEdit, DateBoxKind::OwnDateBox, DateBoxKind::OneCellGrid}) {
        DatePairWindow w(kind);
        ASSERT_EQ(w.date(1), u"2026-03-31"_s);
        // With the chain box unticked, no box changes whatever index is given.
        ChainDateBoxes(&w, 1);
        EXPECT_EQ(w.date(0), u"2026-03-01"_s) << "unticked: nothing follows";
        ChainDateBoxes(&w, 5);
        EXPECT_EQ(w.date(1), u"2026-03-31"_s) << "unticked: not even a bad index is looked at";

        w.chain->setChecked(true);
        // Index 1 copies the to date into the from box; index 0 copies the other way.
        ChainDateBoxes(&w, 1);
        EXPECT_EQ(w.date(0), u"2026-03-31"_s) << "the to date moves the from date";
        SetDateBoxText(w.boxes[0], u"2026-04-10"_s);
        ChainDateBoxes(&w, 0);
        EXPECT_EQ(w.date(1), u"2026-04-10"_s);

        // Index 2 names neither box: a message box is expected and the to date stays as it was.
        msg.expect(u"MsgBox"_s, u"코딩누락"_s);
        SetDateBoxText(w.boxes[0], u"2026-05-01"_s);
        ChainDateBoxes(&w, 2);
        EXPECT_EQ(w.date(1), u"2026-04-10"_s);
        EXPECT_EQ(msg.boxes().last().text, u"코딩누락"_s);
        // Cleared so that the next box kind starts with no recorded message boxes.
        msg.clear();
    }
}

TEST_F(ScreenRoutines, ChainFollowsTypedChanges)
{
    // As the windows wire it: each box's change runs the chain.
    DatePairWindow w;
    for (int i = 0; i < 2; ++i) {
        auto *edit = static_cast<QLineEdit *>(w.boxes[i]);
        // Each box's textChanged runs the chain with its own index; the connections end when w is
        // destroyed.
        QObject::connect(edit, &QLineEdit::textChanged, &w, [&w, i] { ChainDateBoxes(&w, short(i)); });
    }
    w.chain->setChecked(true);
    auto *to = static_cast<QLineEdit *>(w.boxes[1]);
    to->clear();
    // Every keystroke runs the chain, so the from box ends up holding the whole typed date.
    QTest::keyClicks(to, u"2026-06-15"_s);
    EXPECT_EQ(w.date(0), u"2026-06-15"_s);
}

TEST_F(ScreenRoutines, RequiredFieldsAreReportedAndFocused)
{
    InputWindow w;
    ShowActive(&w);
    w.save->setFocus();

    // text is the field's content, zeroIsEmpty the flag passed to CheckRequired, reported whether
    // a message and focus are expected.
    struct Case {
        QString text;
        bool zeroIsEmpty;
        bool reported;
    };
    // As the table shows, empty text is always reported, "0" only when zeroIsEmpty is set, and
    // "0.00", a name or a single space never.
    const Case cases[] = {
        {QString(), false, true},  {u"0"_s, true, true},     {u"0"_s, false, false},
        {u"0.00"_s, true, false}, {u"0.00"_s, false, false}, {u"홍길동"_s, true, false},
        {u" "_s, false, false},
    };
    for (const Case &c : cases) {
        w.name->setText(c.text);
        // Focus is moved away before each case, so hasFocus afterwards shows whether CheckRequired
        // moved it to the field.
        w.save->setFocus();
        if (c.reported)
            msg.expect(u"MsgInfo"_s, u"[고객명]은(는) 필수 입력 사항입니다."_s);
        EXPECT_EQ(CheckRequired(w.name, u"고객명"_s, c.zeroIsEmpty), c.reported) << c.text.toStdString();
        EXPECT_EQ(w.name->hasFocus(), c.reported) << c.text.toStdString();
    }
    const MsgBoxCall last = msg.boxes().last();
    EXPECT_EQ(last.text, u"[고객명]은(는) 필수 입력 사항입니다."_s);
    EXPECT_EQ(last.title, u"필수입력"_s);

    // Without a caption; a combo box; a disabled field keeps no focus.
    w.kind->setEditText(QString());
    w.save->setFocus();
    msg.expect(u"MsgInfo"_s, u"필수 입력사항을 입력하지 않았습니다."_s);
    EXPECT_TRUE(CheckRequired(w.kind, QString(), false));
    EXPECT_TRUE(w.kind->hasFocus());
    EXPECT_EQ(msg.boxes().last().title, u"필수입력"_s);

    // A number box reads its value: 0 counts as empty only when asked to.
    auto *price = new HCText(&w);
    HCTextProperties p;
    p.AcceptType = HCText::acceptNumbers;
    p.ShowSeparate = true;
    price->LoadProperties(p);
    price->show();
    // An empty number box counts as zero: it is not reported unless zeroIsEmpty is set.
    EXPECT_FALSE(CheckRequired(price, u"단가"_s, false));
    msg.expect(u"MsgInfo"_s, u"[단가]은(는) 필수 입력 사항입니다."_s);
    EXPECT_TRUE(CheckRequired(price, u"단가"_s, true));
    EXPECT_TRUE(price->hasFocus());
    price->setText(u"1234"_s);
    EXPECT_FALSE(CheckRequired(price, u"단가"_s, true));

    w.phone->clear();
    // A disabled field is still reported, but focus stays on save.
    w.phone->setEnabled(false);
    w.save->setFocus();
    msg.expect(u"MsgInfo"_s, u"[전화번호]"_s);
    EXPECT_TRUE(CheckRequired(w.phone, u"전화번호"_s, false));
    EXPECT_TRUE(w.save->hasFocus());
}

TEST_F(ScreenRoutines, FocusMovesAndSelectAll)
{
    InputWindow w;
    ShowActive(&w);
    w.name->setFocus();

    // The move is queued, so focus changes only once FocusAfterQueue has run the queue.
    MoveFocusByKey(Qt::Key_Return);
    EXPECT_TRUE(w.name->hasFocus()) << "the move is queued";
    EXPECT_EQ(FocusAfterQueue(), w.phone);
    MoveFocusByKey(Qt::Key_Down);
    EXPECT_EQ(FocusAfterQueue(), w.kind);
    MoveFocusByKey(Qt::Key_Up);
    EXPECT_EQ(FocusAfterQueue(), w.phone);
    // Left and Tab are not handled, so focus stays on phone.
    MoveFocusByKey(Qt::Key_Left);
    MoveFocusByKey(Qt::Key_Tab);
    EXPECT_EQ(FocusAfterQueue(), w.phone) << "other keys do nothing";
    w.save->setFocus();
    MoveFocusByKey(Qt::Key_Enter);
    EXPECT_EQ(FocusAfterQueue(), w.name) << "Enter on the last control wraps to the first";

    w.phone->setText(u"010-1234-5678"_s);
    w.phone->setFocus();
    w.phone->deselect();
    // The cursor is placed mid-text with nothing selected, so the full selection afterwards comes
    // from SelectAllText on the focused control.
    w.phone->setCursorPosition(5);
    SelectAllText();
    EXPECT_EQ(w.phone->selectedText(), u"010-1234-5678"_s);

    auto *masked = new QLineEdit(&w);
    masked->setInputMask(u"0000-00-00"_s);
    masked->setText(u"20260315"_s);
    masked->show();
    masked->setFocus();
    masked->deselect();
    SelectAllText();
    // The selected text of a masked edit includes the mask's separators.
    EXPECT_EQ(masked->selectedText(), u"2026-03-15"_s);

    w.kind->setEditText(u"매장"_s);
    w.kind->setFocus();
    // For an editable combo box, the selection is made in its line edit.
    w.kind->lineEdit()->deselect();
    SelectAllText();
    EXPECT_EQ(w.kind->lineEdit()->selectedText(), u"매장"_s);
}

TEST_F(ScreenRoutines, PopupPlacementAroundAControl)
{
    QWidget host;
    host.resize(600, 400);
    host.move(50, 60);
    auto *control = new QLineEdit(&host);
    control->setGeometry(100, 80, 120, 30);
    ShowActive(&host);
    // The control is 120 by 30 and the popup 200 by 100; every expected place is measured from the
    // control's global top-left corner.
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));

    QWidget popup;
    popup.resize(200, 100);
    struct Case {
        int h;
        int v;
        int dx;
        int dy;
        QPoint at;
    };
    // Examples: right edges and above give x = 120 - 200 = -80 and y = -100; centred gives (-40,
    // -35); the codes 9 and 9 are none of the named ones and put the popup at 0,0.
    const Case cases[] = {
        {popupLeftEdges, popupBelow, 0, 0, origin + QPoint(0, 30)},
        {popupRightEdges, popupAbove, 0, 0, origin + QPoint(120 - 200, -100)},
        {popupCentreH, popupCentreV, 0, 0, origin + QPoint(-(200 - 120) / 2, -(100 - 30) / 2)},
        {popupLeftEdges, popupSameTop, 150, -300, origin + QPoint(10, -20)},
        {9, 9, 0, 0, QPoint(0, 0)},
    };
    for (const Case &c : cases) {
        PlacePopupForm(&popup, control, c.h, c.v, c.dx, c.dy);
        EXPECT_EQ(popup.pos(), c.at) << c.h << "/" << c.v;
    }
}

TEST_F(ScreenRoutines, ProgressWindow)
{
    FrmProgress progress;
    QProgressBar *bar = progress.ProgressBar1();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(progress.windowFlags() & Qt::Tool) << "not in the task bar";
    // The window is 512 by 32 and centred horizontally on the primary screen.
    EXPECT_EQ(progress.size(), QSize(512, 32));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(progress.geometry().center().x(), screen.center().x());

    progress.setWindowTitle(u"자료 검색중..."_s);
    bar->setMaximum(3);
    progress.show();
    // Five steps against a maximum of 3 stop at 3.
    for (int i = 0; i < 5; ++i)
        progress.Step();
    EXPECT_EQ(bar->value(), 3) << "never past its maximum";
    progress.close();
}

TEST_F(ScreenRoutines, ShellAndInputModeRoutines)
{
    // Records launch requests instead of opening anything.
    LaunchRecorder launches;
    QWidget owner;
    ShellOpen(&owner, folder->file(u"Doc/설명서.htm"_s));
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests().first().kind, LaunchRequest::Open);
    EXPECT_EQ(launches.requests().first().target, folder->file(u"Doc/설명서.htm"_s));
    EXPECT_TRUE(launches.requests().first().arguments.isEmpty());

    InputWindow w;
    ShowActive(&w);
    w.name->setFocus();
    // Only the focused control's input hints change: false sets ImhPreferLatin, true clears both
    // it and ImhLatinOnly.
    SetHangulMode(false);
    EXPECT_TRUE(w.name->inputMethodHints() & Qt::ImhPreferLatin);
    SetHangulMode(true);
    EXPECT_FALSE(w.name->inputMethodHints() & (Qt::ImhPreferLatin | Qt::ImhLatinOnly));
    EXPECT_FALSE(w.phone->inputMethodHints() & Qt::ImhPreferLatin) << "only the active control";

    // imeDisable turns input methods off for the control; imeHangul turns them on again.
    SetImeMode(w.phone, imeDisable);
    EXPECT_FALSE(w.phone->testAttribute(Qt::WA_InputMethodEnabled));
    SetImeMode(w.phone, imeHangul);
    EXPECT_TRUE(w.phone->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(ScreenRoutines, ShowFormFrontRestoresAMinimisedWindow)
{
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    // A minimised window is restored and shown; a window never shown is shown as well.
    ShowFormFront(&window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    QWidget hidden;
    ShowFormFront(&hidden);
    EXPECT_TRUE(hidden.isVisible());
}
