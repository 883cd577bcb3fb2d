// The entry-window frame's keys on the real display, in both ways a window
// sees them: through a filter on the controls it had when it loaded (the
// reservation book, the purchase window), or through one on the application
// (the main window, whose cell editors come and go). A small window of the
// frame stands for them: a party box, a control of the load, and one made
// after it, as a grid makes its cell editor.

#include "tests/screen/ScreenFixture.h"

#include "frames/EntryWindowFrame.h"
#include "tests/testkit/RealDisplay.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Preview = EntryWindowFrame::KeyPreview;

// A box that counts the presses of one key it gets, and can take that key
// (as a grid's cell editor takes Esc to end its edit).
class CountingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    void count(int key, bool takes)
    {
        m_key = key;
        m_takes = takes;
        presses = 0;
    }
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == m_key) {
            ++presses;
            if (m_takes) {
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    int m_key = 0;
    bool m_takes = false;
};

class FrameWindow : public QWidget
{
public:
    explicit FrameWindow(Preview preview)
        : m_frame(this, preview)
    {
        setObjectName(u"EntryFrameProbe"_s);
        auto *layout = new QVBoxLayout(this);
        party = new QComboBox(this);
        party->setObjectName(u"cmbClient"_s);
        party->setEditable(true);
        party->addItems({u"1 Kim"_s, u"2 Lee"_s});
        party->setCurrentIndex(0);
        party->setEditText(QString());
        loaded = new CountingEdit(this);
        layout->addWidget(party);
        layout->addWidget(loaded);
        m_frame.setKeys(party, [this] { ++removes; }, [this] { ++refreshes; }, [this] { return narrowed; });
        m_frame.finishLoad();
        late = new CountingEdit(this);
        layout->addWidget(late);
    }
    ~FrameWindow() override { m_frame.unload(); }

    QComboBox *party = nullptr;
    CountingEdit *loaded = nullptr;
    CountingEdit *late = nullptr;
    int removes = 0;
    int refreshes = 0;
    int ownKeys = 0;
    bool narrowed = false;
    // The window's own key F6 opens a dialog with a box of its own.
    std::function<void()> onF6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            if (m_frame.keyPressed(watched, static_cast<QKeyEvent *>(event), [this](QObject *, int key) {
                    if (key != Qt::Key_F6)
                        return false;
                    ++ownKeys;
                    if (onF6)
                        onF6();
                    return true;
                }))
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    EntryWindowFrame m_frame;
};

class EntryFrameKeys : public ScreenTest
{
protected:
    std::unique_ptr<FrameWindow> show(Preview preview)
    {
        auto window = std::make_unique<FrameWindow>(preview);
        EXPECT_TRUE(ShowAndActivate(window.get()));
        return window;
    }

    static bool focusOn(QWidget *control)
    {
        control->setFocus();
        return WaitFor([control] { return control->hasFocus(); });
    }
};

const char *nameOf(Preview preview)
{
    return preview == Preview::Application ? "through the application" : "through the controls";
}

} // namespace

// F5 lists again once per press, wherever the focus is; where the window
// sees its keys through its controls the key ends there, through the
// application it goes on to the control.
TEST_F(EntryFrameKeys, F5ListsAgainOncePerPress)
{
    const struct {
        Preview preview;
        bool lateControl;
        int reachesControl;
    } cases[] = {
        {Preview::Controls, false, 0},
        {Preview::Controls, true, 2},
        {Preview::Application, false, 2},
        {Preview::Application, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.preview)) + (c.lateControl ? ", a control made after the load" : ""));
        auto window = show(c.preview);
        CountingEdit *control = c.lateControl ? window->late : window->loaded;
        control->count(Qt::Key_F5, false);
        ASSERT_TRUE(focusOn(control));
        // The same key twice: each press is a key of its own.
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        EXPECT_TRUE(WaitFor([&] { return window->refreshes == 2; }));
        SettleEvents();
        EXPECT_EQ(window->refreshes, 2);
        EXPECT_EQ(control->presses, c.reachesControl);
    }
}

// F3 puts the cursor into the party box; F4 deletes, once.
TEST_F(EntryFrameKeys, F3GoesToThePartyBoxAndF4DeletesOnce)
{
    for (Preview preview : {Preview::Controls, Preview::Application}) {
        SCOPED_TRACE(nameOf(preview));
        auto window = show(preview);
        ASSERT_TRUE(focusOn(window->late));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F4));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F3));
        EXPECT_TRUE(WaitFor([&] { return window->party->hasFocus(); }));
        SettleEvents();
        EXPECT_EQ(window->removes, 1);
    }
}

// Esc empties the party box and lists again when it held a text, or when
// the window says its list is narrowed otherwise (the main window's "only
// the customer found" box); an empty box and a full list stay as they are.
// Through the application the window sees Esc even where a control made
// after the load takes it (a cell editor ending its edit); through its
// controls it does not.
TEST_F(EntryFrameKeys, EscEmptiesThePartyBoxWhenTheListIsNarrowed)
{
    const struct {
        Preview preview;
        QString text;
        bool narrowed;
        bool controlTakesEsc;
        bool lists;
    } cases[] = {
        {Preview::Controls, u"1 Kim"_s, false, false, true},
        {Preview::Controls, QString(), true, false, true},
        {Preview::Controls, QString(), false, false, false},
        {Preview::Controls, QString(), true, true, false},
        {Preview::Application, u"1 Kim"_s, false, false, true},
        {Preview::Application, QString(), true, false, true},
        {Preview::Application, QString(), false, false, false},
        {Preview::Application, QString(), true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.preview)) + ", box \"" + c.text.toStdString() + "\""
                     + (c.narrowed ? ", narrowed" : "") + (c.controlTakesEsc ? ", the control takes Esc" : ""));
        auto window = show(c.preview);
        window->party->setEditText(c.text);
        window->narrowed = c.narrowed;
        window->late->count(Qt::Key_Escape, c.controlTakesEsc);
        ASSERT_TRUE(focusOn(window->late));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        EXPECT_TRUE(WaitFor([&] { return window->late->presses == 1; })) << "Esc goes on to the control";
        SettleEvents();
        EXPECT_EQ(window->refreshes, c.lists ? 1 : 0);
        if (c.lists) {
            EXPECT_TRUE(window->party->currentText().isEmpty());
            EXPECT_EQ(window->party->currentIndex(), -1);
        }
    }
}

// The keys typed in a dialog that the window's own key opened are the
// dialog's: the window takes none of them, and the key that opened it,
// passed on to the window's controls after the dialog closed, is not seen
// again.
TEST_F(EntryFrameKeys, KeysInADialogTheWindowOpenedAreNotTheWindows)
{
    for (Preview preview : {Preview::Controls, Preview::Application}) {
        SCOPED_TRACE(nameOf(preview));
        auto window = show(preview);
        QString typed;
        window->onF6 = [&window, &typed] {
            // A key seen twice would open a second dialog: none comes.
            if (window->ownKeys > 1)
                return;
            QDialog dialog(window.get());
            auto *box = new QLineEdit(&dialog);
            (new QVBoxLayout(&dialog))->addWidget(box);
            OnNextModal([box](QWidget *shown) {
                ASSERT_TRUE(WaitExposedAndActive(shown));
                box->setFocus();
                ASSERT_TRUE(WaitFor([box] { return box->hasFocus(); }));
                EXPECT_TRUE(RealKeys::click(Qt::Key_F5));
                EXPECT_TRUE(RealKeys::click(Qt::Key_F6));
                EXPECT_TRUE(RealKeys::type(u"ok"_s));
                EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            });
            dialog.exec();
            typed = box->text();
        };
        ASSERT_TRUE(focusOn(window->late));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F6));
        EXPECT_TRUE(WaitFor([&] { return typed == u"ok"_s; }));
        ASSERT_TRUE(WaitExposedAndActive(window.get()));
        SettleEvents();
        EXPECT_EQ(window->ownKeys, 1);
        EXPECT_EQ(window->refreshes, 0);
    }
}
