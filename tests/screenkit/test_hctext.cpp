// The program's text box, typed into as a user would.

#include "screenkit/HCText.h"
#include "screenkit/modSystem.h"
#include "shell/Globals.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An edit window with three boxes and a button, in that tab order.
class EntryForm : public QWidget
{
public:
    EntryForm()
    {
        // The three boxes are created in the loop before the button. Qt's default tab chain
        // follows the order in which child widgets are created, so Tab and Enter go first, second,
        // third, then button. The form is the Qt parent of every widget, so destroying it destroys
        // them all.
        setObjectName(u"FrmEntryTest"_s);
        auto *layout = new QVBoxLayout(this);
        // The loop runs over the addresses of the member pointers, so one body can create, store
        // and lay out each box.
        for (HCText **box : {&first, &second, &third}) {
            *box = new HCText(this);
            layout->addWidget(*box);
        }
        first->setObjectName(u"txtFirst"_s);
        second->setObjectName(u"txtSecond"_s);
        third->setObjectName(u"txtThird"_s);
        // The button is created last, so it follows the third box in the chain; the Enter test
        // expects the focus to land here after the third box.
        button = new QPushButton(u"저장"_s, this);
        layout->addWidget(button);
    }
    // These stay null until the constructor runs. The form owns them through Qt parenting, so the
    // tests never delete them.
    HCText *first = nullptr;
    HCText *second = nullptr;
    HCText *third = nullptr;
    QPushButton *button = nullptr;
};

// Each test gets a newly built, shown and active form. TearDown destroys it before the base
// fixture's own teardown runs.
class HCTextTyping : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The byte-limit test expects its message box title to equal this value.
        g_sAppTitle = u"누리빗"_s;
        form = std::make_unique<EntryForm>();
        form->show();
        form->activateWindow();
        // A fatal failure here stops the test before any key or focus event is sent to a window
        // that is not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Start outside the boxes, so that entering one is a real entry.
        form->button->setFocus(Qt::OtherFocusReason);
    }
    void TearDown() override
    {
        form.reset();
        ProgramTest::TearDown();
    }

    // Tab into a box, as the user would reach it.
    void enter(HCText *box)
    {
        // Passing TabFocusReason makes the box treat this like the user tabbing in. Later checks
        // rely on that, such as the changed flag being cleared on entry.
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus());
    }
    // Sends an input-method event that carries only a commit string, as an IME does when a
    // composition ends. This reaches the box's input-method path instead of its key handling, so
    // the filters can be checked on committed Hangul.
    static void commitHangul(QWidget *box, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
    }

    std::unique_ptr<EntryForm> form;
};

// Builds properties for a numbers box with thousands separators and the given number of decimal
// places; every other field keeps its default.
HCTextProperties numbers(short decPlace)
{
    HCTextProperties p;
    p.AcceptType = HCText::acceptNumbers;
    p.ShowSeparate = true;
    p.DecPlace = decPlace;
    return p;
}

}

TEST_F(HCTextTyping, SeparatorsAppearWhileTypingAndTheValueReadsWithout)
{
    HCText *box = form->first;
    box->LoadProperties(numbers(0));
    enter(box);
    // The spy is attached after entering, so only the four keystrokes below are counted.
    QSignalSpy changes(box, &HCText::Change);

    struct Step {
        char key;
        const char16_t *shown;
        int caret;
    };
    // The caret is counted in shown characters, separators included. "1,234" has five characters,
    // so caret 5 is the end.
    const Step steps[] = {{'1', u"1", 1}, {'2', u"12", 2}, {'3', u"123", 3}, {'4', u"1,234", 5}};
    for (const Step &s : steps) {
        QTest::keyClick(box, s.key);
        EXPECT_EQ(box->text(), QString::fromUtf16(s.shown)) << "after " << s.key;
        EXPECT_EQ(box->cursorPosition(), s.caret) << "after " << s.key;
    }
    EXPECT_EQ(box->Text(), u"1234"_s);
    EXPECT_TRUE(box->bChanged());
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Plain keystrokes raise Change once; the one reformatted to 1,234 twice.
    EXPECT_EQ(changes.count(), 3 + 2);
}

// With two decimal places the box keeps "x.00" as its tail. The period key is refused but moves
// the caret past the point, and a digit typed into the decimals overwrites them, so the width
// stays two.
TEST_F(HCTextTyping, DecimalPlacesFollowTheCaretAndTheDecimalKey)
{
    HCText *box = form->first;
    box->LoadProperties(numbers(2));
    // Empties the box first, because loading number properties leaves it at "0" (see the empty-box
    // check in the next test).
    box->setText(QString());
    enter(box);
    QSignalSpy refused(box, &HCText::InputRefused);

    QTest::keyClick(box, '5');
    EXPECT_EQ(box->text(), u"5.00"_s);
    EXPECT_EQ(box->cursorPosition(), 1);

    QTest::keyClick(box, Qt::Key_Period);
    EXPECT_EQ(box->text(), u"5.00"_s) << "the point itself is refused";
    EXPECT_EQ(box->cursorPosition(), 2) << "but the caret jumps after the point";
    EXPECT_EQ(refused.count(), 1);

    QTest::keyClick(box, '2');
    EXPECT_EQ(box->text(), u"5.20"_s) << "typing into the decimals drops the last one";
    EXPECT_EQ(box->cursorPosition(), 3);
    EXPECT_EQ(box->Text(), u"5.20"_s);

    // A separator that goes away takes the caret one step left.
    box->setText(u"2345"_s);
    EXPECT_EQ(box->text(), u"2,345.00"_s);
    box->setCursorPosition(4); // after the 4
    // The caret sits between 4 and 5 in "2,345.00". Backspace removes the 4, which gives "2,35.00"
    // with the caret at 3. Regrouping drops the comma, and the caret moves back to 2.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), u"235.00"_s);
    EXPECT_EQ(box->cursorPosition(), 2) << "between the 3 and the 5";
}

TEST_F(HCTextTyping, WrittenValuesAreShownFormattedAndReadPlain)
{
    struct Case {
        short decPlace;
        QString written;
        QString shown;
        QString read;
    };
    const Case cases[] = {
        {1, u"15000"_s, u"15,000.0"_s, u"15000.0"_s},
        {2, u"15000.5"_s, u"15,000.50"_s, u"15000.50"_s},
        {0, u"15000"_s, u"15,000"_s, u"15000"_s},
        {2, u"1234.567"_s, u"1,234.56"_s, u"1234.56"_s},
        {0, u"-1500"_s, u"-1,500"_s, u"-1500"_s},
        {0, u"1234567890123"_s, u"1,234,567,890,123"_s, u"1234567890123"_s},
        {2, u"0.999"_s, u"0.99"_s, u"0.99"_s},
        {0, u"2,5,00"_s, u"2,500"_s, u"2500"_s},
        {2, u"abc"_s, u"abc"_s, u"abc"_s},
    };
    for (const Case &c : cases) {
        // A fresh box for each case, so no text or property carries over from the previous one.
        HCText box;
        box.LoadProperties(numbers(c.decPlace));
        box.setText(c.written);
        EXPECT_EQ(box.text(), c.shown) << c.written.toStdString();
        EXPECT_EQ(box.Text(), c.read) << c.written.toStdString();
    }

    // Without separators the text is the value as written.
    HCText plain;
    // Only the accept type is set here; separators and decimals keep their defaults.
    HCTextProperties p;
    p.AcceptType = HCText::acceptNumbers;
    plain.LoadProperties(p);
    EXPECT_EQ(plain.text(), u"0"_s) << "an empty number box opens at 0";
    plain.setText(u"15000.5"_s);
    EXPECT_EQ(plain.Text(), u"15000.5"_s);

    // Switching the separators on and off reshapes the number, no decimals.
    plain.setText(u"1234567"_s);
    // Switching separators on regroups the existing text at once, and switching them off removes
    // the commas again; no decimal part is added either way.
    plain.setShowSeparate(true);
    EXPECT_EQ(plain.text(), u"1,234,567"_s);
    plain.setShowSeparate(false);
    EXPECT_EQ(plain.text(), u"1234567"_s);
}

TEST_F(HCTextTyping, LeavingBoxesSetsZeroTrimsAndCutsToTheByteLimit)
{
    HCText *amount = form->first;
    amount->LoadProperties(numbers(2));
    amount->setText(QString());
    enter(amount);
    // Entering the box clears the changed flag, so it is false before leaving. Leaving writes the
    // 0.00 and sets the flag.
    EXPECT_FALSE(amount->bChanged());
    form->second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amount->text(), u"0.00"_s) << "an empty number box is left at 0";
    EXPECT_TRUE(amount->bChanged());

    HCText *memo = form->second;
    // The limit counts bytes, and the message states each Hangul syllable as two. Six syllables
    // are 12 bytes, which is over 10. The cut keeps five syllables, exactly 10 bytes.
    memo->setMaxLength(10);
    memo->setText(u"  memo  "_s);
    form->third->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(memo->text(), u"memo"_s) << "blanks around the text go";

    // Six Hangul syllables are twelve bytes: reported, then cut to five.
    memo->setFocus(Qt::TabFocusReason);
    memo->setText(QString());
    commitHangul(memo, u"가나다라마바"_s);
    EXPECT_EQ(memo->text(), u"가나다라마바"_s);
    // The expectation is registered before the focus move below, which is what raises the message.
    msg.expect(u"MsgInfo"_s, u"현재입력된 길이는 12이며"_s);
    form->third->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes().last().text,
              u"최대입력길이를 넘었습니다.\r\n현재입력된 길이는 12이며,\r\n최대입력 길이는 10입니다.\r\n"
              u"한글은 한 글자당 길이가 2입니다.입력된 문자를 자동으로 길이에 맞게 짜릅니다."_s);
    EXPECT_EQ(msg.boxes().last().title, u"누리빗"_s);
    EXPECT_EQ(memo->text(), u"가나다라마"_s);
    // The message does not pull the focus back into the cut box.
    EXPECT_TRUE(form->third->hasFocus()) << "the focus moves on";

    // Mixed text inside the limit, and a box without a limit, pass silently.
    memo->setFocus(Qt::TabFocusReason);
    // 2 letter bytes plus 3 syllables at 2 bytes each make 8, within 10, so no message is shown.
    memo->setText(u"AB홍길동"_s); // 8 bytes
    form->third->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(memo->text(), u"AB홍길동"_s);
    // A limit of 0 turns the check off: 14 syllables (28 bytes) pass, and the message count stays
    // at the one from before.
    memo->setMaxLength(0);
    memo->setFocus(Qt::TabFocusReason);
    memo->setText(u"가나다라마바사아자차카타파하"_s);
    form->third->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(memo->text(), u"가나다라마바사아자차카타파하"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
}

// A text the program puts into a box (a name carried over from a search, a
// stored value) longer than the box holds is never cut without a word: it
// stays whole until the box is left, which tells and cuts as for a typed
// text; typing is held to the limit again afterwards. With the limit set
// after the text, likewise.
TEST_F(HCTextTyping, AProgramsTextPastTheLimitIsCutOnlyWithTheMessage)
{
    const struct {
        const char *name;
        bool limitFirst;
        QString text;
        QString told;
        QString left;
    } cases[] = {
        {"fourteen letters into ten", true, u"Abcdefghijklmn"_s, u"현재입력된 길이는 14이며"_s, u"Abcdefghij"_s},
        {"eleven syllables into ten", true, u"가나다라마바사아자차카"_s, u"현재입력된 길이는 22이며"_s,
         u"가나다라마"_s},
        {"the limit set after the text", false, u"Abcdefghijklmn"_s, u"현재입력된 길이는 14이며"_s,
         u"Abcdefghij"_s},
    };
    HCText *name = form->second;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is reset first, so the previous case's limit cannot affect this case's setText
        // and only the order chosen by limitFirst matters.
        name->setMaxLength(0);
        if (c.limitFirst) {
            name->setMaxLength(10);
            name->setText(c.text);
        } else {
            name->setText(c.text);
            name->setMaxLength(10);
        }
        EXPECT_EQ(name->text(), c.text) << "kept whole until the box is left";
        name->setFocus(Qt::TabFocusReason);
        // Clearing the message records first means pending() counts only this case's expectation.
        msg.clear();
        msg.expect(u"MsgInfo"_s, c.told);
        form->third->setFocus(Qt::TabFocusReason);
        // A pending count of zero means the expected message was raised when the box was left.
        EXPECT_EQ(msg.pending(), 0) << "the cut is told";
        EXPECT_EQ(name->text(), c.left);
        name->setFocus(Qt::TabFocusReason);
        // Ten one-byte letters fill the limit exactly, so the 'k' typed at the end must be
        // refused.
        name->setText(u"Abcdefghij"_s);
        name->setCursorPosition(10);
        QTest::keyClicks(name, u"k"_s);
        EXPECT_EQ(name->text(), u"Abcdefghij"_s) << "typing stops at the limit";
    }
}

// A letters box refuses digits, signs, blanks and committed Hangul. Each refusal raises
// InputRefused once, while editing and navigation keys pass without a refusal.
TEST_F(HCTextTyping, FiltersRefuseWithABeep)
{
    HCText *letters = form->first;
    letters->setAcceptType(HCText::acceptLetters);
    enter(letters);
    QSignalSpy refused(letters, &HCText::InputRefused);
    // Of "ab1-c Z", three characters are refused (1, - and the blank), so "abcZ" is left.
    QTest::keyClicks(letters, u"ab1-c Z"_s);
    EXPECT_EQ(letters->text(), u"abcZ"_s);
    EXPECT_EQ(refused.count(), 3) << "1, - and the blank";
    QTest::keyClick(letters, Qt::Key_Backspace);
    EXPECT_EQ(letters->text(), u"abc"_s) << "Backspace passes";
    commitHangul(letters, u"한"_s);
    EXPECT_EQ(letters->text(), u"abc"_s) << "Hangul is refused";
    EXPECT_EQ(refused.count(), 4);
    QTest::keyClick(letters, Qt::Key_Return);
    EXPECT_EQ(letters->text(), u"abc"_s);
    // The check goes through FocusAfterQueue rather than hasFocus, because the Enter key's focus
    // move is checked that way throughout.
    EXPECT_EQ(FocusAfterQueue(), form->second) << "Enter passes and moves on";

    // The second box already has the focus from the Enter above. Without decimal places a numbers
    // box refuses the period and the minus sign as well as letters: "1a.-2" gives three refusals.
    HCText *number = form->second;
    number->setAcceptType(HCText::acceptNumbers);
    QSignalSpy numberRefused(number, &HCText::InputRefused);
    QTest::keyClicks(number, u"1a.-2"_s);
    EXPECT_EQ(number->text(), u"12"_s);
    EXPECT_EQ(numberRefused.count(), 3);
    commitHangul(number, u"일"_s);
    EXPECT_EQ(number->text(), u"12"_s);

    // A pasted text would bypass the filter: the paste key is refused too.
    QApplication::clipboard()->setText(u"x9"_s);
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->text(), u"12"_s);
    // Five refusals: three from the keystrokes, one from the committed Hangul, and one for the
    // paste key.
    EXPECT_EQ(numberRefused.count(), 5);
    // The third box keeps its default accept type, so the same clipboard text is pasted.
    HCText *any = form->third;
    any->setFocus(Qt::TabFocusReason);
    QTest::keyClick(any, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(any->text(), u"x9"_s) << "the same paste goes into an any-input box";

    // Delete and the arrows type no character: never refused.
    number->setFocus(Qt::TabFocusReason);
    number->setCursorPosition(0);
    // With the caret at 0, Delete removes the 1 and leaves the refusal count at 5.
    QTest::keyClick(number, Qt::Key_Delete);
    EXPECT_EQ(number->text(), u"2"_s);
    EXPECT_EQ(numberRefused.count(), 5);
}

// Each case resets the accept type, case mode and text on the same box. In a numbers box a letter
// is refused rather than converted, so "1a2" gives "12".
TEST_F(HCTextTyping, CaseConversionAppliesOutsideNumbersOnly)
{
    struct Case {
        int acceptType;
        int convertCase;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {HCText::acceptAny, HCText::caseUpper, u"ab-c1"_s, u"AB-C1"_s},
        {HCText::acceptAny, HCText::caseLower, u"AbC"_s, u"abc"_s},
        {HCText::acceptAny, HCText::caseNone, u"AbC"_s, u"AbC"_s},
        {HCText::acceptLetters, HCText::caseUpper, u"xY"_s, u"XY"_s},
        {HCText::acceptNumbers, HCText::caseUpper, u"1a2"_s, u"12"_s},
    };
    for (const Case &c : cases) {
        HCText *box = form->first;
        box->setAcceptType(c.acceptType);
        box->setConvertCase(c.convertCase);
        box->setText(QString());
        enter(box);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(HCTextTyping, ContainerSeesCharactersFirst)
{
    HCText *number = form->first;
    number->setAcceptType(HCText::acceptNumbers);
    enter(number);
    // Clearing a character in a numbers box makes the box beep.
    QObject::connect(number, &HCText::KeyPress, number, [](int &keyAscii) {
        if (keyAscii == '7')
            keyAscii = 0;
    });
    QSignalSpy refused(number, &HCText::InputRefused);
    QTest::keyClicks(number, u"173"_s);
    EXPECT_EQ(number->text(), u"13"_s);
    EXPECT_EQ(refused.count(), 1);

    // A replaced character is what the box takes, case conversion after it.
    HCText *any = form->second;
    any->setConvertCase(HCText::caseUpper);
    // The handler turns '-' into 'x' before upper-casing runs, so "a-b" gives "AXB". The box is
    // the connection's context, so the connection ends with the box.
    QObject::connect(any, &HCText::KeyPress, any, [](int &keyAscii) {
        if (keyAscii == '-')
            keyAscii = 'x';
    });
    any->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(any, u"a-b"_s);
    EXPECT_EQ(any->text(), u"AXB"_s);
}

TEST_F(HCTextTyping, EnterDownAndUpMoveTheFocusAfterTheHandler)
{
    // Captured by reference and written inside the second box's KeyDown handler, so it records
    // which widget had the focus while that handler ran.
    QWidget *focusDuringKeyDown = nullptr;
    QObject::connect(form->second, &HCText::KeyDown, form->second,
                     [&focusDuringKeyDown](int &, Qt::KeyboardModifiers) {
                         focusDuringKeyDown = QApplication::focusWidget();
                     });
    enter(form->first);
    // Down moves forward and Up moves back. Return and keypad Enter also move forward, and from
    // the third box Enter reaches the button.
    QTest::keyClick(form->first, Qt::Key_Down);
    EXPECT_EQ(FocusAfterQueue(), form->second);
    QTest::keyClick(form->second, Qt::Key_Down);
    EXPECT_EQ(focusDuringKeyDown, form->second) << "the container's handler runs before the move";
    EXPECT_EQ(FocusAfterQueue(), form->third);
    QTest::keyClick(form->third, Qt::Key_Up);
    EXPECT_EQ(FocusAfterQueue(), form->second);
    QTest::keyClick(form->second, Qt::Key_Return);
    EXPECT_EQ(FocusAfterQueue(), form->third);
    // The box that Enter moved to is still empty, so Enter inserted no character.
    EXPECT_EQ(form->third->text(), QString()) << "Enter types nothing";
    QTest::keyClick(form->third, Qt::Key_Enter);
    EXPECT_EQ(FocusAfterQueue(), form->button);
}

TEST_F(HCTextTyping, EnteringSelectsAllAndClearsTheChangedFlag)
{
    HCText *box = form->second;
    // setText sets the changed flag; tabbing in with the Tab key clears it and selects all the
    // text.
    box->setText(u"홍길동"_s);
    EXPECT_TRUE(box->bChanged());
    enter(form->first);
    QTest::keyClick(form->first, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->bChanged());
    EXPECT_EQ(box->selectedText(), u"홍길동"_s);

    // A focus by mouse selects all too.
    box->deselect();
    // The focus moves away first, so that the mouse focus on the box below is a real entry.
    form->first->setFocus(Qt::MouseFocusReason);
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(box->selectedText(), u"홍길동"_s);

    // Typing over the selection replaces it and marks the change.
    QTest::keyClicks(box, u"kim"_s);
    EXPECT_EQ(box->text(), u"kim"_s);
    EXPECT_TRUE(box->bChanged());
}

TEST_F(HCTextTyping, AClickIntoABoxSelectsAllAndTypingReplacesIt)
{
    HCText *box = form->second;
    box->LoadProperties(numbers(0));
    ASSERT_EQ(box->text(), u"0"_s);
    // The click lands left of the text, where the caret alone would go.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), u"0"_s);
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(box->Text(), u"5"_s) << "typed over the 0, not beside it";

    // Once in the box, a click places the caret as usual.
    box->setText(u"1500"_s);
    // The box already has the focus, so this click only places the caret and selects nothing.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    EXPECT_FALSE(box->hasSelectedText());
}

TEST_F(HCTextTyping, PropertiesLoadAsTheDesignGivesThem)
{
    HCText box;
    HCTextProperties p = numbers(2);
    p.Text = u"15000"_s;
    p.MaxLength = 20;
    p.Enabled = false;
    p.IMEMode = imeAlpha;
    box.LoadProperties(p);
    // Decimal places from the design are not applied while loading: "15000" shows as "15,000", not
    // "15,000.00".
    EXPECT_EQ(box.text(), u"15,000"_s) << "decimals apply from the next change";
    EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_FALSE(box.bChanged()) << "the design's flag, not the load's writes";
    // The background follows the enabled state: grey E0E0E0 when disabled, white again once
    // enabled.
    EXPECT_EQ(box.BackColor(), QColor(0xE0, 0xE0, 0xE0)) << "disabled boxes are grey";
    EXPECT_EQ(box.MaxLength(), 20);
    EXPECT_EQ(box.maxLength(), 20);
    // The alpha IME mode becomes the Latin-preferring input hint.
    EXPECT_TRUE(box.inputMethodHints() & Qt::ImhPreferLatin);
    box.setEnabled(true);
    EXPECT_EQ(box.BackColor(), QColor(0xFF, 0xFF, 0xFF));

    // A later accept type keeps the alignment and the text.
    box.setAcceptType(HCText::acceptAny);
    EXPECT_EQ(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(box.text(), u"15,000"_s);

    msg.expect(u"MsgBox"_s, u"음수는 설정할 수 없습니다."_s);
    // A negative value raises the message, and DecPlace then reads 0, not the 2 loaded earlier; a
    // later 3 is taken as given.
    box.setDecPlace(-1);
    EXPECT_EQ(box.DecPlace(), 0);
    box.setDecPlace(3);
    EXPECT_EQ(box.DecPlace(), 3);
}
