/*
 * A line-edit box with its own typing rules: it can take only digits or only Latin letters,
 * convert case, show numbers with thousands separators and fixed decimals, and enforce a byte
 * limit when the focus leaves. Typed keys go through keyPressEvent and input-method commits
 * through inputMethodEvent, and both send each character to filterCharacter, which emits KeyPress,
 * applies passes and converts case. Text changes run onTextChanged, which reformats separated
 * numbers in place and keeps the caret where it belongs; leaving the box runs leaveRules. Numbers
 * are handled as digit strings by readNumber and formatNumber, never as floating point.
 */
#include "screenkit/HCText.h"

#include "platform/PlainText.h"
#include "records/modString.h"
#include "screenkit/EntryTextGuard.h"
#include "screenkit/FocusKeys.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSystem.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QColor kEnabledBack(0xFF, 0xFF, 0xFF);
const QColor kDisabledBack(0xE0, 0xE0, 0xE0);

// A number as typed: sign, whole digits and decimals, kept as text so that
// formatting never meets binary rounding noise.
struct NumberText {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Reads a text as a number: blanks around it, an optional sign, digits with
// thousands separators anywhere in the whole part (as the shop's old data
// has them), an optional point and decimals.
std::optional<NumberText> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    NumberText n;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        n.negative = t.at(i) == u'-';
        ++i;
    }
    bool point = false;
    bool digit = false;
    // Example: " -1,234.5" gives negative, whole "1234", fraction "5"; a second point or a comma
    // after the point fails the whole read.
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9') {
            (point ? n.fraction : n.whole).append(c);
            digit = true;
        } else if (c == u',' && !point) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign, a lone point or empty text is not a number.
    if (!digit)
        return std::nullopt;
    return n;
}

// "#,##0.00"-style formatting (separators on or off, a fixed number of
// decimals), rounding half away from zero.
QString formatNumber(const NumberText &number, bool separators, int places)
{
    QString whole = number.whole;
    QString fraction = number.fraction;
    // Example: "1.995" at two places rounds up: digits "199" carry to "200", giving whole "2",
    // fraction "00" and so "2.00".
    if (fraction.size() > places) {
        const bool roundUp = fraction.at(places) >= u'5';
        fraction.truncate(places);
        if (roundUp) {
            QString digits = whole + fraction;
            qsizetype k = digits.size() - 1;
            for (; k >= 0; --k) {
                if (digits.at(k) == u'9') {
                    digits[k] = u'0';
                } else {
                    digits[k] = QChar(digits.at(k).unicode() + 1);
                    break;
                }
            }
            // A carry out of all nines adds a digit: "9.96" at one place becomes digits "100", so
            // "10.0"; ".5" at no places becomes "1".
            if (k < 0)
                digits.prepend(u'1');
            whole = digits.left(digits.size() - places);
            fraction = digits.right(places);
        }
    }
    fraction = fraction.leftJustified(places, u'0');
    // Leading zeros are stripped, so "007" shows as "7", and an empty whole part shows as "0".
    qsizetype firstNonZero = 0;
    while (firstNonZero < whole.size() && whole.at(firstNonZero) == u'0')
        ++firstNonZero;
    whole = whole.mid(firstNonZero);
    if (whole.isEmpty())
        whole = u"0"_s;
    if (separators) {
        // Separators go every three digits from the right: "1234567" becomes "1,234,567".
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
            whole.insert(pos, u',');
    }
    // A value that rounds to zero loses its minus sign: "-0.001" at two places shows "0.00".
    bool zero = true;
    for (const QChar c : whole + fraction)
        zero = zero && c == u'0';
    QString out = (number.negative && !zero) ? u"-"_s : QString();
    out += whole;
    if (places > 0)
        out += u'.' + fraction;
    return out;
}

// The text formatted, or unchanged when it does not read as a number.
QString formatText(const QString &text, bool separators, int places)
{
    const std::optional<NumberText> n = readNumber(text);
    return n ? formatNumber(*n, separators, places) : text;
}

// The character a key types, in the codes the filter speaks; -1 for keys
// that type none (arrows, Delete, function keys).
int characterOf(const QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (key) {
    // Backspace, Enter and Escape map to 8, 13 and 27, the codes passes and keyPressEvent test
    // for.
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return -1;
    default: break;
    }
    // Ctrl+C gives 3 and Ctrl+V 22; any other Ctrl key types nothing.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        // Ctrl with a letter types its control character (copy, cut, paste).
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        return -1;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return -1;
    const char32_t c = text.toUcs4().value(0);
    // Only the first code point of the key's text is used; other control characters and DEL type
    // nothing.
    if (c < 32 || c == 127)
        return -1;
    return int(c);
}

bool isDecimalKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Period
           || (event->key() == Qt::Key_Greater && (event->modifiers() & Qt::ShiftModifier));
}

bool ignoredFocusReason(Qt::FocusReason reason)
{
    // Switching windows or opening a menu is no entry into or exit from the
    // box.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}

HCText::HCText(QWidget *parent)
    : QLineEdit(parent)
{
    QFont font(u"굴림"_s);
    font.setPointSizeF(9.75);
    setFont(font);
    m_backColor = kEnabledBack;
    applyBackColor();
    connect(this, &QLineEdit::textChanged, this, &HCText::onTextChanged);
    // The guard is skipped when a validator is already set on the box.
    EntryTextGuard::Guard(this);
}

void HCText::LoadProperties(const HCTextProperties &p)
{
    setEnabled(p.Enabled);
    setForeColor(p.ForeColor);
    setText(p.Text);
    m_convertCase = p.ConvertCase;
    m_acceptType = p.AcceptType;
    m_showSeparate = p.ShowSeparate;
    setMaxLength(p.MaxLength);

    // Number boxes are right-aligned and always hold text: empty becomes "0", anything else is
    // reformatted with no decimals.
    setAlignment((m_acceptType == acceptNumbers ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (m_acceptType == acceptNumbers) {
        if (text().isEmpty())
            setText(u"0"_s);
        else
            setText(formatText(text(), m_showSeparate, 0));
    }

    // Back colour comes after Enabled and bChanged after setText, so neither the enable change nor
    // the loaded text overrides them; loading does not leave the box marked changed.
    setLocked(p.Locked);
    if (p.BackColor.isValid())
        setBackColor(p.BackColor);
    m_bChanged = p.bChanged;
    setIMEMode(p.IMEMode);
    // DecPlace is set last, so the formatting above used the decimals the box already had.
    setDecPlace(p.DecPlace);
}

QString HCText::Text() const
{
    // With separators shown the caller gets the number without commas: "1,234.50" at two places
    // returns "1234.50".
    if (separatedNumbers())
        return formatText(QLineEdit::text(), false, m_decPlace);
    return QLineEdit::text();
}

void HCText::setText(const QString &text)
{
    // The limit is widened first so QLineEdit does not cut a long text as it is stored.
    fitTypingLimit(text.size());
    QLineEdit::setText(text);
    if (separatedNumbers()) {
        const QString formatted = formatText(QLineEdit::text(), true, m_decPlace);
        if (formatted != QLineEdit::text())
            QLineEdit::setText(formatted);
    }
}

void HCText::setShowSeparate(bool showSeparate)
{
    m_showSeparate = showSeparate;
    // Only a number box holding a readable number is reformatted.
    if (m_acceptType == acceptNumbers && readNumber(text()))
        setText(formatText(text(), showSeparate, 0));
}

void HCText::setDecPlace(short decPlace)
{
    // A negative value is reported to the user and replaced by 0.
    if (decPlace < 0) {
        MsgBox(u"음수는 설정할 수 없습니다."_s, vbOKOnly);
        m_decPlace = 0;
        return;
    }
    m_decPlace = decPlace;
}

void HCText::setMaxLength(int maxLength)
{
    m_maxLength = maxLength;
    fitTypingLimit(QLineEdit::text().size());
}

void HCText::fitTypingLimit(qsizetype textLength)
{
    // The characters limit typing; the bytes are checked when the box is
    // left. A longer text the program puts in (a name carried over from a
    // search, a stored value) is kept whole until then: the platform box
    // would cut it without a word, where the byte rule tells the user.
    const int limit = m_maxLength > 0 ? m_maxLength : 32767;
    // Example: MaxLength 10 with a 14-character text sets the platform limit to 14; MaxLength 0
    // means 32767. The limit never drops below the text's length, up to 32767.
    QLineEdit::setMaxLength(int(std::max<qsizetype>(limit, std::min<qsizetype>(textLength, 32767))));
}

QColor HCText::ForeColor() const
{
    return palette().color(QPalette::Active, QPalette::Text);
}

void HCText::setForeColor(const QColor &color)
{
    // An invalid colour falls back to the application palette's text colour for this widget.
    const QColor c = color.isValid() ? color : QApplication::palette(this).color(QPalette::Active, QPalette::Text);
    QPalette pal = palette();
    // The Disabled group is left alone, so a disabled box keeps the style's disabled text colour.
    pal.setColor(QPalette::Active, QPalette::Text, c);
    pal.setColor(QPalette::Inactive, QPalette::Text, c);
    setPalette(pal);
}

QColor HCText::BackColor() const
{
    return m_backColor;
}

void HCText::setBackColor(const QColor &color)
{
    // An invalid colour means the enabled white.
    m_backColor = color.isValid() ? color : kEnabledBack;
    applyBackColor();
}

void HCText::setIMEMode(short mode)
{
    m_imeMode = mode;
    SetImeMode(this, mode);
}

void HCText::applyBackColor()
{
    QPalette pal = palette();
    // Base is set for all three groups so the colour holds in a disabled box and in an inactive
    // window.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, m_backColor);
    setPalette(pal);
}

void HCText::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Only the box's own Enabled sets the colour, not a disabled container.
    if (event->type() == QEvent::EnabledChange) {
        // Enabling again restores the enabled white, replacing any BackColor set earlier.
        const bool disabled = testAttribute(Qt::WA_ForceDisabled);
        if (disabled != m_disabled) {
            m_disabled = disabled;
            m_backColor = disabled ? kDisabledBack : kEnabledBack;
            applyBackColor();
        }
    }
}

void HCText::onTextChanged()
{
    // reformat's setText runs this slot again; the second pass finds the text formatted and stops,
    // so Change can be emitted twice for one edit.
    if (separatedNumbers())
        reformat();
    m_bChanged = true;
    emit Change();
}

void HCText::reformat()
{
    const QString typed = QLineEdit::text();
    const qsizetype point = typed.indexOf(u'.');
    // excess counts decimals beyond m_decPlace: with two places "1.234" has excess 1 and is cut to
    // "1.23" before formatting.
    const qsizetype excess = point < 0 ? 0 : (typed.size() - point - 1) - m_decPlace;
    // Typing into the decimals pushes the last decimal out.
    const QString source = excess > 0 ? typed.left(typed.size() - excess) : typed;
    const QString formatted = formatText(source, true, m_decPlace);
    if (formatted == typed)
        return;

    int caret = cursorPosition();
    // Example: typing a fourth digit into "123" gives "1,234"; the new comma lies before the
    // caret, so the caret moves one right.
    if (formatted.size() > typed.size()) {
        // A separator came in before the caret; appended decimals do not move it.
        if (point >= 0 || m_decPlace == 0)
            ++caret;
    } else if (formatted.size() < typed.size() && excess <= 0) {
        // A separator went away.
        caret = qMax(0, caret - 1);
    }
    QLineEdit::setText(formatted);
    // The caret is clamped to the new text's end.
    setCursorPosition(qMin(caret, int(formatted.size())));
}

bool HCText::passes(int keyAscii) const
{
    switch (m_acceptType) {
    case acceptNumbers:
        // Backspace and Enter pass in every mode; in number boxes a typed minus or point is
        // refused.
        return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 13;
    case acceptLetters:
        return (keyAscii >= 'A' && keyAscii <= 'Z') || (keyAscii >= 'a' && keyAscii <= 'z')
               || keyAscii == 8 || keyAscii == 13;
    default:
        return true;
    }
}

void HCText::refuse()
{
    QApplication::beep();
    emit InputRefused();
}

int HCText::filterCharacter(int keyAscii)
{
    // keyAscii is tested after KeyPress is emitted, so the checks apply to the value the handlers
    // leave.
    emit KeyPress(keyAscii);
    if (!passes(keyAscii)) {
        refuse();
        return 0;
    }
    // A 0 that passes (any-text mode) is dropped here without a beep.
    if (keyAscii == 0)
        return 0;
    // Case conversion skips number boxes; with caseUpper, 'a' (97) becomes 'A' (65).
    if (m_acceptType != acceptNumbers && keyAscii > 0) {
        if (m_convertCase == caseUpper)
            keyAscii = int(QChar::toUpper(char32_t(keyAscii)));
        else if (m_convertCase == caseLower)
            keyAscii = int(QChar::toLower(char32_t(keyAscii)));
    }
    return keyAscii;
}

void HCText::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Down) {
        MoveFocusByKey(Qt::Key_Down);
    } else if (key == Qt::Key_Up) {
        MoveFocusByKey(Qt::Key_Up);
    } else if (isDecimalKey(event) && m_decPlace > 0) {
        const qsizetype point = text().indexOf(u'.');
        deselect();
        setCursorPosition(point < 0 ? 0 : int(point) + 1);
    }
    // keyCode is checked after KeyDown in the branch for keys that type nothing.
    int keyCode = key;
    emit KeyDown(keyCode, event->modifiers());
    // Up and Down never reach QLineEdit, so they move the focus instead of the caret.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        return;
    }

    const int typed = characterOf(event);
    if (typed < 0) {
        // Pasting through the keyboard would bring in what the filter refuses.
        if (m_acceptType != acceptAny
            && (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))) {
            refuse();
            event->accept();
            return;
        }
        if (keyCode == 0) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }

    if (typed == 27) {
        // Escape belongs to the window (closing a dialog), as in any text box.
        int keyAscii = typed;
        emit KeyPress(keyAscii);
        if (keyAscii == 27) {
            QLineEdit::keyPressEvent(event);
        } else {
            if (m_acceptType != acceptAny)
                refuse();
            event->accept();
        }
        return;
    }

    const int result = filterCharacter(typed);
    event->accept();
    if (result == 0)
        return;
    // Enter is consumed and becomes a Tab to the next control, whether typed or produced by a
    // handler.
    if (result == 13) {
        MoveFocusByKey(Qt::Key_Return);
        return;
    }
    // An unchanged character, Backspace included, is left to QLineEdit.
    if (result == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A character a handler turned into 8 becomes a plain Backspace.
    if (result == 8) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&backspace);
        return;
    }
    // Any other replacement, such as a case-converted letter, is inserted directly unless the box
    // is read-only.
    if (!isReadOnly()) {
        const char32_t replaced = char32_t(result);
        insert(QString::fromUcs4(&replaced, 1));
    }
}

void HCText::keyReleaseEvent(QKeyEvent *event)
{
    int keyCode = event->key();
    emit KeyUp(keyCode, event->modifiers());
    QLineEdit::keyReleaseEvent(event);
}

void HCText::inputMethodEvent(QInputMethodEvent *event)
{
    const bool filtered = m_acceptType != acceptAny;
    // Each committed code point is filtered like a typed key; refused characters and Backspace are
    // dropped, and Enter is held back until after the commit.
    const QList<uint> commit = event->commitString().toUcs4();
    QString accepted;
    bool moveOn = false;
    for (const uint c : commit) {
        const int result = filterCharacter(int(c));
        if (result == 0 || result == 8)
            continue;
        if (result == 13) {
            moveOn = true;
            continue;
        }
        const char32_t out = char32_t(result);
        accepted += QString::fromUcs4(&out, 1);
    }
    // An unfiltered box whose commit survived untouched gets the original event, so composing
    // shows as usual.
    if (!filtered && accepted == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
    } else {
        // In the filtered modes nothing is composed in the box: what the
        // input method would compose is refused when it commits.
        QInputMethodEvent replaced(filtered ? QString() : event->preeditString(),
                                   filtered ? QList<QInputMethodEvent::Attribute>() : event->attributes());
        replaced.setCommitString(accepted, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&replaced);
    }
    if (moveOn)
        MoveFocusByKey(Qt::Key_Return);
}

void HCText::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Window switches and menus leave the changed flag and the selection as they are.
    if (ignoredFocusReason(event->reason()))
        return;
    // bChanged is reset on each real entry, so it reports only edits made during this visit.
    m_bChanged = false;
    selectWholeText();
    // The press that gave the focus goes on to place the caret; its release
    // selects the whole text again unless the user dragged a selection.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void HCText::selectWholeText()
{
    // The caret goes to 0 first, so an empty box also ends with the caret at the start.
    const int length = int(text().size());
    setCursorPosition(0);
    if (length > 0)
        setSelection(0, length);
}

void HCText::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A box hidden as it loses the focus, such as one in a closing window, skips the leave rules
    // and any message.
    if (ignoredFocusReason(event->reason()) || !isVisible())
        return;
    leaveRules();
}

bool HCText::PastMaxLength() const
{
    // Blanks are trimmed before counting, matching what leaveRules keeps.
    return m_maxLength > 0 && LenByAnsi(TrimBlanks(text())) > m_maxLength;
}

void HCText::leaveRules()
{
    // An empty number box becomes "0" and skips the length check.
    if (m_acceptType == acceptNumbers && text().trimmed().isEmpty()) {
        setText(u"0"_s);
        return;
    }
    const QString trimmed = TrimBlanks(text());
    // setText runs only on a real change, so an untouched box sends no Change.
    if (trimmed != text())
        setText(trimmed);
    if (trimmed.isEmpty() || m_maxLength <= 0)
        return;
    QString cut = trimmed;
    // CutToByteLimit tells the user and cuts the copy; the box is updated only when it did cut.
    if (CutToByteLimit(cut, m_maxLength))
        setText(cut);
}

bool CutToByteLimit(QString &text, int maxBytes)
{
    // A limit of 0 or less means no limit.
    if (maxBytes <= 0)
        return false;
    const int bytes = LenByAnsi(text);
    if (bytes <= maxBytes)
        return false;
    MsgInfo(u"최대입력길이를 넘었습니다.\r\n현재입력된 길이는 "_s + QString::number(bytes)
            + u"이며,\r\n최대입력 길이는 "_s + QString::number(maxBytes)
            + u"입니다.\r\n한글은 한 글자당 길이가 2입니다.입력된 문자를 자동으로 길이에 맞게 짜릅니다."_s);
    text = LeftByAnsi(text, maxBytes);
    return true;
}

void HCText::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // std::exchange clears the flag on every release, so only the first release after a mouse
    // focus-in can select again.
    if (std::exchange(m_selectOnRelease, false) && event->button() == Qt::LeftButton && !hasSelectedText())
        selectWholeText();
    // Click fires only for a left release inside the box, so dragging out before releasing does
    // not count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void HCText::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // DblClick follows QLineEdit's own word selection.
    emit DblClick();
}
