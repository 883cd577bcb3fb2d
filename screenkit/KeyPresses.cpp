#include "screenkit/KeyPresses.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <iterator>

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

// Whether the key is for nobody: the widget's window was closed (a dialog
// whose own key closed it), or a modal window blocks it - it is not the
// modal window at the top, nor one of that window's own windows (a list it
// popped up), nor, when that one is modal to its window only, other than
// one of its parents.
bool keptFromWindow(const QObject *watched)
{
    auto *widget = qobject_cast<const QWidget *>(watched);
    if (!widget)
        return false;
    const QWidget *window = widget->window();
    if (window->isHidden() && window->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return true;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || QApplication::activePopupWidget() || window == modal || isAbove(modal, window))
        return false;
    return modal->windowModality() != Qt::WindowModal || isAbove(window, modal);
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
        // Typed keys a grid keeps for after the dialog (see SpreadEntry's
        // keys typed ahead); a window's function key acts now or never.
        const bool functionKey = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
        return functionKey && keptFromWindow(watched) ? 0 : number;
    }

    InHand m_hand[Kinds];

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isKeyEvent(event->type()) || !watched->isWidgetType())
            return false;
        if (note(watched, static_cast<QKeyEvent *>(event)) != 0)
            return false;
        // Taken as a plain key of nobody: no shortcut runs for it either.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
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

}

void InstallKeyPresses()
{
    if (s_rule || !qApp)
        return;
    s_rule = new KeyPressRule(qApp);
    qApp->installEventFilter(s_rule);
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
