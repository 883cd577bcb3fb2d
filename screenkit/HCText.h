#pragma once

#include <QColor>
#include <QLineEdit>
#include <QString>

// The properties of a text box as a window's design gives them. A window
// builds its boxes with these through HCText::LoadProperties, which applies
// them in the order the design rules need (alignment and the first number
// format come from the accept type at that moment only).
struct HCTextProperties {
    bool Enabled = true;
    QColor ForeColor;           // invalid: the system's window-text colour
    QString Text;
    int ConvertCase = 0;        // HCText::CaseKind
    int AcceptType = 0;         // HCText::AcceptKind
    bool ShowSeparate = false;
    int MaxLength = 0;          // CP949 bytes, 0 = no limit
    bool Locked = false;
    QColor BackColor;           // invalid: white
    bool bChanged = false;
    short IMEMode = 0;          // ImeMode of screenkit/modSystem.h
    short DecPlace = 0;
};

// The program's single-line text box for shop data: numbers only with live
// thousands separators and fixed decimals, Latin letters only, case
// conversion, a length limit counted in CP949 bytes (cut with a message when
// the box is left), Enter/Down/Up as focus moves, select-all on entry, and a
// flag telling whether the text changed since the box got the focus.
//
// Use it through HCText*: setText, setMaxLength and Text() carry the box's
// rules, and QLineEdit's own members of those names do not.
class HCText : public QLineEdit
{
    Q_OBJECT
public:
    enum AcceptKind { acceptAny = 0, acceptNumbers = 1, acceptLetters = 2 };
    enum CaseKind { caseNone = 0, caseUpper = 1, caseLower = 2 };

    explicit HCText(QWidget *parent = nullptr);

    // Applies a design's properties as a window does when it opens: the box
    // is right-aligned for numbers only, and in that mode an empty text
    // becomes "0" and a number is shown in its plain or separated form.
    void LoadProperties(const HCTextProperties &properties);

    // The value: in numbers-only mode with separators, the number without
    // them ("15,000.50" reads "15000.50"); otherwise the text as shown.
    QString Text() const;
    // Shows a value; in numbers-only mode with separators it is formatted
    // ("15000" shows "15,000.00" with 2 decimal places).
    void setText(const QString &text);

    int AcceptType() const { return m_acceptType; }
    // Only stores the value: the text and the alignment stay as they are.
    void setAcceptType(int acceptType) { m_acceptType = acceptType; }

    int ConvertCase() const { return m_convertCase; }
    void setConvertCase(int convertCase) { m_convertCase = convertCase; }

    bool ShowSeparate() const { return m_showSeparate; }
    // In numbers-only mode a number is shown again with or without
    // separators (no decimal places).
    void setShowSeparate(bool showSeparate);

    short DecPlace() const { return m_decPlace; }
    // A negative value is refused with a message and becomes 0.
    void setDecPlace(short decPlace);

    int MaxLength() const { return m_maxLength; }
    // The limit in CP949 bytes (0 = none). Typing also stops at that many
    // characters; the byte limit is met when the box is left.
    void setMaxLength(int maxLength);

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

    QColor ForeColor() const;
    void setForeColor(const QColor &color);
    QColor BackColor() const;
    void setBackColor(const QColor &color);

    short IMEMode() const { return m_imeMode; }
    void setIMEMode(short mode);

    // True when the text changed since the box last got the focus. Read only.
    bool bChanged() const { return m_bChanged; }

    // What leaving the box does to its text (an empty number box shows 0,
    // blanks trimmed, a text over the byte limit cut after a message), for
    // a save that runs while the cursor still stands in the box.
    void RunLeaveRules() { leaveRules(); }
    // True when the text, blanks around it left out, is longer than the
    // byte limit: leaving the box would tell and cut it.
    bool PastMaxLength() const;

Q_SIGNALS:
    // For every character key before the box filters it; the handler may
    // change the character or clear it (0).
    void KeyPress(int &keyAscii);
    // On every key press, after the box's own handling of Up, Down and the
    // decimal point; keyCode is the Qt key. A handler that sets it to 0
    // stops the box's own action for keys that type no character.
    void KeyDown(int &keyCode, Qt::KeyboardModifiers shift);
    void KeyUp(int &keyCode, Qt::KeyboardModifiers shift);
    // After every change of the text, after the box's reformatting.
    void Change();
    void Click();
    void DblClick();
    // A character was refused (the beep sounded).
    void InputRefused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onTextChanged();
    void reformat();
    bool separatedNumbers() const { return m_acceptType == acceptNumbers && m_showSeparate; }
    // Runs the character through the container and the filter; 0 when refused.
    int filterCharacter(int keyAscii);
    bool passes(int keyAscii) const;
    void refuse();
    void leaveRules();
    // The platform box's character limit: the box's own, or the length of
    // a longer text put in by the program.
    void fitTypingLimit(qsizetype textLength);
    void applyBackColor();
    void selectWholeText();

    int m_acceptType = acceptAny;
    int m_convertCase = caseNone;
    bool m_showSeparate = false;
    short m_decPlace = 0;
    bool m_selectOnRelease = false;   // the focus came with a mouse press
    int m_maxLength = 0;
    short m_imeMode = 0;
    bool m_bChanged = false;
    bool m_disabled = false;
    QColor m_backColor;
};

// The length rule of the text boxes, also the grids' text cells': a text
// longer than maxBytes bytes of CP949 (a Hangul syllable 2) is told with the
// length message and cut to that many bytes (a syllable cut in half is
// dropped). False, the text as it was, when it fits or there is no limit (0
// or less).
bool CutToByteLimit(QString &text, int maxBytes);
