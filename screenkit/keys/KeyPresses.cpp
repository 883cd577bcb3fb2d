#include "screenkit/keys/KeyPresses.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// A key event as the rule tells it: where it lies and what it says (the
// values part keys that come at the same address; the time is not enough,
// an input method hands keys back without it).
struct KeySeen {
    const QEvent *event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint64 timestamp = 0;
    quint32 scanCode = 0;
    bool autoRepeat = false;
    bool operator==(const KeySeen &) const = default;

    static KeySeen of(const QKeyEvent *key)
    {
        return {key,           key->type(),      key->key(),       key->modifiers(),
                key->timestamp(), key->nativeScanCode(), key->isAutoRepeat()};
    }
};

// The key event in hand of one kind (a press, its shortcut check, a
// release): the widget it was first delivered to and that widget's parents
// as they were then (the widget may be gone meanwhile: a cell editor the key
// closed), and its press number. A key goes on to those parents, in their
// order or not (a grid hands a key its cell editor did not take to the
// window at once, and Qt then hands it to the grid as well).
struct InHand {
    KeySeen seen;
    const QObject *first = nullptr;
    QList<const QObject *> above;
    quint64 number = 0;
};

QList<const QObject *> parentsOf(const QObject *object)
{
    QList<const QObject *> parents;
    for (const QObject *o = object->parent(); o; o = o->parent())
        parents << o;
    return parents;
}

// The kinds of key event, each followed on its own: a shortcut check made
// again for a key passed on by a grid is not a new press.
enum Kind { Override, Press, Release, Kinds };

Kind kindOf(QEvent::Type type)
{
    return type == QEvent::ShortcutOverride ? Override : type == QEvent::KeyPress ? Press : Release;
}

bool isKeyEvent(QEvent::Type type)
{
    return type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// Whether a strict ancestor (a parent, at any level, also across windows).
bool isAbove(const QObject *upper, const QObject *lower)
{
    for (const QObject *o = lower ? lower->parent() : nullptr; o; o = o->parent()) {
        if (o == upper)
            return true;
    }
    return false;
}

// Whether the widget's window was closed (a dialog whose own key closed
// it).
bool windowClosed(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return window->isHidden() && window->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The modal window that blocks the widget's window: the modal window at the
// top, unless the widget's window is that one or one of its own windows (a
// list it popped up), or, when it is modal to its window only, other than
// one of its parents. Null when nothing blocks it.
QWidget *blockingModal(const QWidget *widget)
{
    const QWidget *window = widget->window();
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || QApplication::activePopupWidget() || window == modal || isAbove(modal, window))
        return nullptr;
    return modal->windowModality() != Qt::WindowModal || isAbove(window, modal) ? modal : nullptr;
}

// Whether the key is for nobody: its window was closed or a modal window
// blocks it.
bool keptFromWindow(const QObject *watched)
{
    auto *widget = qobject_cast<const QWidget *>(watched);
    return widget && (windowClosed(widget) || blockingModal(widget));
}

bool isFunctionKey(const QKeyEvent *event)
{
    return event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
}

// Typed on the keyboard: read from the display (or made as if it were, as
// a test does), or handed back by an input method with the key it was
// typed on. A key the program makes itself has neither.
bool isTyped(const QKeyEvent *event)
{
    return event->spontaneous() || event->nativeScanCode() != 0;
}

// Where what is typed for a blocked window goes in the modal window: the
// control with its focus (the window itself for keys when none has it);
// text only to a control that takes it. Null: nowhere.
QWidget *typingTarget(QWidget *modal, bool text)
{
    QWidget *focus = modal->focusWidget();
    if (focus && (!focus->isVisible() || !focus->isEnabled()))
        focus = nullptr;
    if (text)
        return focus && focus->testAttribute(Qt::WA_InputMethodEnabled) ? focus : nullptr;
    return focus ? focus : modal;
}

class KeyPressRule : public QObject
{
public:
    using QObject::QObject;

    // Noted also when the key is dropped: its release still parts the
    // presses around it.
    quint64 note(QObject *watched, const QKeyEvent *event)
    {
        // Keys are told apart at widgets only (Qt hands a key to a window
        // before its widget; a press is numbered where a widget gets it).
        if (!watched || !watched->isWidgetType())
            return ++m_numbers;
        const quint64 number = numberOf(watched, event);
        return isFunctionKey(event) && keptFromWindow(watched) ? 0 : number;
    }

    InHand m_hand[Kinds];

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isKeyEvent(event->type()) && watched->isWidgetType())
            note(watched, static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    quint64 numberOf(QObject *watched, const QKeyEvent *event)
    {
        const KeySeen seen = KeySeen::of(event);
        const Kind kind = kindOf(event->type());
        InHand &hand = m_hand[kind];
        // The key where it was first delivered, seen again (by another
        // filter), or passed on to a parent of that widget.
        if (hand.seen == seen && hand.first && (hand.first == watched || hand.above.contains(watched)))
            return hand.number;
        hand = {seen, watched, parentsOf(watched), ++m_numbers};
        // A press ends the release before it and a release the press: the
        // next press is a key of its own, even with the same values.
        if (kind == Press)
            m_hand[Release] = {};
        else if (kind == Release)
            m_hand[Press] = {};
        return hand.number;
    }

    quint64 m_numbers = 0;
};

QPointer<KeyPressRule> s_rule;

// The composition an input method has under way (or has just ended) and
// the window it is typed for: the window of the widget its pre-edit went
// to, or the modal window it was taken for. An input method may still hand
// over the end of a composition after that window has gone: ibus commits
// the syllable it was composing when the focus leaves, and again when it
// is reset, and that commit reaches the program a moment later, addressed
// to whatever has the focus then - the window behind a dialog closed
// meanwhile. That late syllable is the gone window's: it is dropped, never
// committed to another. Nothing else is: text committed with no
// composition before it (an input method that composes in a window of its
// own, an on-screen keyboard) is no composition's, and goes to the focus.
// The late text is the first that reaches another window: once another
// window has had text or a typed key (the input method hands keys back in
// the order it had them, after what it committed before them), or a new
// composition has begun, the composition is forgotten.
struct Composition {
    QPointer<QWidget> window;
    QString syllable;   // its pre-edit, what a late commit repeats
    bool open = false;  // one has been seen and not yet forgotten
};
Composition s_composition;

// Whether the input-method event for window (the modal window that blocks
// the receiver's own, or its own) is the late syllable of a composition
// whose window has gone: then it is dropped.
bool isTextForGoneWindow(QWidget *window, const QInputMethodEvent *event)
{
    if (!event->preeditString().isEmpty()) {
        // A composition of its own begins (or goes on) here.
        s_composition = {window, event->preeditString(), true};
        return false;
    }
    if (!s_composition.open || s_composition.window == window
        || (event->commitString().isEmpty() && event->replacementLength() == 0))
        return false;
    const Composition composition = std::exchange(s_composition, {});
    const bool gone = !composition.window || !composition.window->isVisible();
    return gone && event->commitString() == composition.syllable;
}

// A typed key for a window (as above) other than the one a composition was
// typed for: the typing there is over.
void noteTypedKey(QWidget *window)
{
    if (s_composition.open && window != s_composition.window)
        s_composition = {};
}

}

void InstallKeyPresses()
{
    if (s_rule || !qApp)
        return;
    s_rule = new KeyPressRule(qApp);
    qApp->installEventFilter(s_rule);
}

bool TakeTypedForBlockedWindow(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool key = isKeyEvent(type);
    if ((!key && type != QEvent::InputMethod) || !receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    auto *keyEvent = key ? static_cast<QKeyEvent *>(event) : nullptr;
    if (keyEvent && !isTyped(keyEvent))
        return false;
    QWidget *modal = blockingModal(widget);
    QWidget *typingWindow = modal ? modal : widget->window();
    if (keyEvent) {
        noteTypedKey(typingWindow);
    } else if (isTextForGoneWindow(typingWindow, static_cast<QInputMethodEvent *>(event))) {
        event->accept();
        return true;
    }
    const bool functionKey = keyEvent && isFunctionKey(keyEvent);
    if (!modal && !(functionKey && windowClosed(widget)))
        return false;
    // Noted all the same: a release dropped here still parts the presses
    // around it.
    if (keyEvent && s_rule)
        s_rule->note(receiver, keyEvent);
    // Taken as a plain key: no shortcut runs for it either.
    event->accept();
    if (!modal || functionKey || type == QEvent::ShortcutOverride)
        return true;
    if (QWidget *target = typingTarget(modal, !key)) {
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(target, copy.get());
    }
    return true;
}

std::unique_ptr<QKeyEvent> WithoutAltText(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    // A menu popped up reads an item's letter from the key's text, Alt held
    // or not.
    if (!isTyped(key) || !modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::ControlModifier)
        || key->text().isEmpty() || QApplication::activePopupWidget())
        return nullptr;
    auto plain = std::make_unique<QKeyEvent>(QEvent::KeyPress, key->key(), modifiers, key->nativeScanCode(),
                                             key->nativeVirtualKey(), key->nativeModifiers(), QString(),
                                             key->isAutoRepeat(), key->count(), key->device());
    plain->setTimestamp(key->timestamp());
    return plain;
}

quint64 KeyPressNumber(QObject *watched, const QKeyEvent *event)
{
    InstallKeyPresses();
    return s_rule ? s_rule->note(watched, event) : 0;
}

struct KeyPressHeld::State {
    InHand hand[Kinds];
};

KeyPressHeld::KeyPressHeld()
    : m_state(new State)
{
    if (s_rule)
        std::copy(std::begin(s_rule->m_hand), std::end(s_rule->m_hand), std::begin(m_state->hand));
}

KeyPressHeld::~KeyPressHeld()
{
    if (s_rule)
        std::copy(std::begin(m_state->hand), std::end(m_state->hand), std::begin(s_rule->m_hand));
    delete m_state;
}
