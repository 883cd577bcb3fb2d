#include "screenkit/keys/KeysAhead.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// An X key event as it was read.
using RawKey = std::array<char, sizeof(xcb_key_press_event_t)>;

// The keysyms the rule tells keys by (X11/keysymdef.h).
constexpr quint32 kReturn = 0xff0d;
constexpr quint32 kKeypadEnter = 0xff8d;
constexpr quint32 kTab = 0xff09;
constexpr quint32 kLeftTab = 0xfe20;
constexpr quint32 kEscape = 0xff1b;
constexpr quint32 kUp = 0xff52;
constexpr quint32 kDown = 0xff54;
constexpr quint32 kF1 = 0xffbe;
constexpr quint32 kF35 = 0xffe0;
constexpr quint32 kSpace = 0x0020;
constexpr quint32 kKeypadSpace = 0xff80;

bool isModifier(quint32 sym)
{
    return (sym >= 0xffe1 && sym <= 0xffee) || (sym >= 0xfe01 && sym <= 0xfe13);
}

bool isFunctionKey(quint32 sym)
{
    return sym >= kF1 && sym <= kF35;
}


// An XInput 2 device event (xXIDeviceEvent of XI2proto.h), which Qt selects
// for the mouse and touch, as xcb hands it to the program's filters: the
// 4 bytes of xcb's full_sequence after the first 32 (Qt moves the rest back
// over them only once the filters have seen the event).
struct XiDeviceEvent {
    quint8 responseType;
    quint8 extension;
    quint16 sequence;
    quint32 length;   // of what follows the first 32 bytes, in 4 bytes
    quint16 evtype;
    quint16 deviceid;
    quint32 time;
    quint32 detail;
    quint32 root;
    quint32 event;
    quint32 child;
    quint32 fullSequence;
    qint32 rootX;   // 16.16 fixed point
    qint32 rootY;
    qint32 eventX;
    qint32 eventY;
    quint16 buttonsLength;   // the buttons' mask after this, in 4 bytes
    quint16 valuatorsLength;
    quint16 sourceid;
    quint16 pad;
    quint32 flags;
    quint32 modifiersBase;
    quint32 modifiersLatched;
    quint32 modifiersLocked;
    quint32 modifiersEffective;
    quint8 group[4];
};
static_assert(sizeof(XiDeviceEvent) == 84);
constexpr quint16 kXiButtonPress = 4;
constexpr quint16 kXiButtonRelease = 5;
constexpr quint16 kXiMotion = 6;
constexpr quint16 kXiTouchBegin = 18;

// A mouse event of XInput 2 as the core event of the same kind (the
// program reads both alike): what a click held is sent again as.
RawKey coreOf(const XiDeviceEvent *xi)
{
    xcb_button_press_event_t core{};
    core.response_type = xi->evtype == kXiButtonPress     ? XCB_BUTTON_PRESS
                         : xi->evtype == kXiButtonRelease ? XCB_BUTTON_RELEASE
                                                          : XCB_MOTION_NOTIFY;
    core.detail = xi->evtype == kXiMotion ? xcb_button_t(XCB_MOTION_NORMAL) : xcb_button_t(xi->detail);
    core.time = xi->time;
    core.root = xi->root;
    core.event = xi->event;
    core.child = xi->child;
    core.root_x = qint16(xi->rootX >> 16);
    core.root_y = qint16(xi->rootY >> 16);
    core.event_x = qint16(xi->eventX >> 16);
    core.event_y = qint16(xi->eventY >> 16);
    quint16 state = quint16(xi->modifiersEffective & 0xff);
    // The buttons held before the event (bit n for button n), when the
    // event carries their mask.
    if (xi->buttonsLength > 0 && xi->length * 4 >= sizeof(XiDeviceEvent) - 36 + xi->buttonsLength * 4u) {
        const auto *mask = reinterpret_cast<const quint8 *>(xi + 1);
        for (int button = 1; button <= 5; ++button) {
            if (mask[button / 8] & (1 << (button % 8)))
                state |= quint16(XCB_BUTTON_MASK_1 << (button - 1));
        }
    }
    core.state = state;
    core.same_screen = 1;
    RawKey raw;
    static_assert(sizeof(core) == sizeof(RawKey));
    std::memcpy(raw.data(), &core, raw.size());
    return raw;
}

// A press of a mouse button that clicks (not the wheel).
bool isClickButton(quint32 button)
{
    return button >= 1 && button <= 3;
}

// Whether X time a comes before X time b (the server's milliseconds, which
// wrap).
bool earlier(xcb_timestamp_t a, xcb_timestamp_t b)
{
    return qint32(a - b) < 0;
}

// How long the program may take with a key before the keys behind it are
// read all the same: to get it (an input method asked first), and to be
// done with it once its handling has returned or a window it opened waits.
constexpr int kDeliveryMs = 1000;
constexpr int kHandlingMs = 1500;
// How long its handling may run, opening no window (a save, with its
// notice of a moment): what is typed meanwhile is for what comes after it,
// a busy machine taking its time.
constexpr int kHandlingRunsMs = 10000;
// How long a window a key opened may take to be given the keyboard after
// the program asked the window manager for it the second time.
constexpr int kActivationMs = 1500;
// How often it asks again meanwhile.
constexpr int kAskAgainMs = 250;
// How long a click waits for the input method's next answer to the keys
// read before it, and for all of them at the most.
constexpr int kAnswerMs = 1000;
constexpr int kClickHeldMs = 3000;

// The windows whose code is still answering a key or a click, and how many
// such answers each is in (see KeysWaitForWindow).
QHash<const QWidget *, int> s_busyWindows;

// The window with the keyboard is still answering something.
bool keyboardWindowBusy()
{
    const QWidget *focus = QApplication::focusWidget();
    const QWidget *window = focus ? focus->window() : QApplication::activeWindow();
    return window && s_busyWindows.contains(window);
}

// A window that takes the keyboard when it is shown: a window or dialog,
// not a pop-up, a tool window (the self-closing notice, a progress strip)
// or a window shown without activation.
bool takesKeyboardWhenShown(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window->testAttribute(Qt::WA_ShowWithoutActivating)
           && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// --- the rule (KeysAhead.h): runs of typing and the windows that come up --

// The runs of typing: each press read from the display (its key code and
// X time) with the time the run it belongs to began. A press within
// kReadingMs of the one before it goes on that press's run; after a pause
// of kReadingMs it begins one.
class TypingRuns
{
public:
    void pressed(xcb_keycode_t code, xcb_timestamp_t time)
    {
        xcb_timestamp_t began = time;
        if (!m_presses.empty()) {
            const Press &last = m_presses.back();
            if (!earlier(time, last.time) && time - last.time < xcb_timestamp_t(kReadingMs))
                began = last.began;
        }
        m_presses.push_back({code, time, began});
        if (m_presses.size() > kKept)
            m_presses.pop_front();
    }

    // When the run of the key of that code pressed at that time began. An
    // input method hands the keys it does not take back without their time
    // (0): such a key is the last press of its code read.
    xcb_timestamp_t began(xcb_keycode_t code, xcb_timestamp_t time) const
    {
        if (time == 0) {
            for (auto press = m_presses.crbegin(); press != m_presses.crend(); ++press) {
                if (press->code == code)
                    return press->began;
            }
            return time;
        }
        for (auto press = m_presses.crbegin(); press != m_presses.crend(); ++press) {
            if (!earlier(time, press->time))
                return time - press->time < xcb_timestamp_t(kReadingMs) ? press->began : time;
        }
        return time;
    }

private:
    struct Press {
        xcb_keycode_t code;
        xcb_timestamp_t time;
        xcb_timestamp_t began;
    };
    // Far more presses than a key can wait to be delivered behind.
    static constexpr size_t kKept = 4096;
    std::deque<Press> m_presses;
};

// The window a key event for receiver is typed into: the receiver's
// window, or, for a list a control of it popped up (a box's items), that
// control's window.
QWidget *typedIntoWindow(QWidget *receiver)
{
    QWidget *window = receiver->window();
    if (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// A control where keys edit text: Left, Right, Home and End move its
// caret, Delete and Insert edit.
bool editsText(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    const auto *box = qobject_cast<const QComboBox *>(widget);
    return box && box->isEditable();
}

// A control that takes what is typed: a text box (a number box too, with
// the input method off) or a control that takes text typed on it (an entry
// grid's cell, a picker's list typing into its find box).
bool takesText(const QWidget *widget)
{
    return widget->isVisible() && (editsText(widget) || widget->testAttribute(Qt::WA_InputMethodEnabled));
}

// Whether the key acts or chooses when delivered to receiver in window
// (see KeysAhead.h): what it does there once the window is read.
bool actsIn(const QKeyEvent &key, const QWidget *receiver, const QWidget *window)
{
    const int k = key.key();
    switch (k) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Hangul:
    case Qt::Key_Hangul_Hanja:
        return false;   // held for another key, or the input method's own
    case Qt::Key_Escape:
        return qobject_cast<const QMessageBox *>(window) != nullptr;
    default:
        break;
    }
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    if (KeyTypesText(key) || k == Qt::Key_Backspace)
        return !takesText(receiver);
    switch (k) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return !editsText(receiver);
    default:
        return true;   // Enter, Tab, Up, Down, Page Up and Down, a function key
    }
}

class KeysAhead : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit KeysAhead(xcb_connection_t *connection)
        : QObject(qApp)
        , m_connection(connection)
    {
        m_tick.setInterval(10);
        connect(&m_tick, &QTimer::timeout, this, [this] { look(); });
        static const char kXInput[] = "XInputExtension";
        xcb_query_extension_reply_t *xinput = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, quint16(sizeof kXInput - 1), kXInput), nullptr);
        if (xinput && xinput->present)
            m_xinputOpcode = xinput->major_opcode;
        std::free(xinput);
        // The clock: a window of the program's own whose property it
        // changes to learn the X server's time (see askTime).
        m_clock = xcb_generate_id(connection);
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_clock, rootWindow(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        m_clockAtom = atom("_NURIBIT_KEYS_CLOCK");
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const quint8 kind = event->response_type & 0x7f;
        if (kind == XCB_MAPPING_NOTIFY) {
            m_keysyms.clear();
            return false;
        }
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE || kind == XCB_MOTION_NOTIFY) {
            const auto *button = reinterpret_cast<const xcb_button_press_event_t *>(event);
            if (event->response_type & 0x80)
                return false;   // a click held, read again
            if (kind == XCB_BUTTON_PRESS && isClickButton(button->detail))
                clickRead(button->time);
            if (!m_clickHeld.active)
                return false;
            RawKey raw;
            std::memcpy(raw.data(), button, raw.size());
            m_clickHeld.events.push_back(raw);
            return true;
        }
        if (kind == XCB_GE_GENERIC) {
            const auto *device = static_cast<const XiDeviceEvent *>(message);
            if (m_xinputOpcode == 0 || device->extension != m_xinputOpcode)
                return false;
            if (device->evtype == kXiTouchBegin)
                clicked(device->time);
            if (device->evtype != kXiButtonPress && device->evtype != kXiButtonRelease && device->evtype != kXiMotion)
                return false;
            // The program's mouse events are those of the master pointer
            // (the device the event came from, one of its slaves, told
            // apart); Qt passes over those of a slave, which come too.
            if (device->evtype == kXiButtonPress && isClickButton(device->detail)) {
                if (device->deviceid == device->sourceid)
                    clicked(device->time);
                else
                    clickRead(device->time);
            }
            if (!m_clickHeld.active || device->deviceid == device->sourceid)
                return false;
            m_clickHeld.events.push_back(coreOf(device));
            return true;
        }
        if (kind == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (m_probe != 0 && property->window == m_probe && property->atom == m_frameExtents
                && property->state == XCB_PROPERTY_NEW_VALUE)
                m_roundTrip = RoundTrip::Answered;
            if (property->window == m_clock && property->atom == m_clockAtom)
                timeTold(property->time);
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        // A key read again comes back in the order it was sent, before
        // anything read after it was held.
        const bool again = (event->response_type & 0x80) && m_inFlight > 0;
        if (again)
            --m_inFlight;
        else if (kind == XCB_KEY_PRESS && !isModifier(keysymOf(key->detail)))
            m_runs.pressed(key->detail, key->time);
        if (again && typedForClosedWindow(key)) {
            if (m_inFlight == 0 && !m_held.empty() && !m_cause.pending)
                readAgain();
            return true;
        }
        // The key's own release goes where the key went.
        const bool causeRelease = kind == XCB_KEY_RELEASE && m_cause.pending && key->detail == m_cause.code;
        // The key waited for pressed again straight behind it, nothing held
        // between (a function key pressed twice): it composes nothing, so it
        // goes on as read, in its place; the rule for keys of a blocked
        // window takes it (KeyPresses.h). It waits for nothing itself.
        if (m_cause.pending && !again && m_held.empty() && m_inFlight == 0 && !clickAhead()
            && key->detail == m_cause.code && isFunctionKey(keysymOf(key->detail)))
            return false;
        // Held: behind the key waited for; read for the first time behind
        // keys still held or on their way, or behind a click held or on its
        // way; read again behind keys read again before it and held again
        // (behind a key among them).
        if (!causeRelease
            && (m_cause.pending
                || (again ? m_heldAgain > 0 : (m_inFlight > 0 || !m_held.empty() || clickAhead())))) {
            hold(key, again);
            if (again && m_inFlight == 0 && !m_cause.pending)
                readAgain();
            return true;
        }
        if (kind == XCB_KEY_PRESS && movesKeyboard(key)) {
            m_cause = {};
            m_cause.pending = true;
            m_cause.code = key->detail;
            m_cause.time = key->time;
            m_cause.since.start();
            m_tick.start();
        } else if (again && m_inFlight == 0 && !m_held.empty()) {
            readAgain();
        }
        return false;
    }

    // The rule (KeysAhead.h), for a key event about to be delivered: true
    // when it drops the key, which then goes no further. Keys the program
    // makes itself (no key code of the display) go where they are sent.
    bool dropping(QObject *receiver, QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (!receiver->isWidgetType()
            || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const quint32 code = key->nativeScanCode();
        if (code == 0)
            return false;
        if (type == QEvent::KeyRelease) {
            if (!m_droppedPresses.remove(code))
                return false;
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress)
            m_droppedPresses.remove(code);   // a new press: its own release
        auto *widget = static_cast<QWidget *>(receiver);
        QWidget *window = typedIntoWindow(widget);
        const auto came = m_cameUp.find(window);
        if (came == m_cameUp.end() || !actsIn(*key, widget, window))
            return false;
        if (!came->timed && !came->asked && window->isActiveWindow())
            askTime(window);   // a window that has the keyboard unnoticed
        const xcb_timestamp_t pressed = xcb_timestamp_t(key->timestamp());
        if (came->timed && !earlier(m_runs.began(xcb_keycode_t(code), pressed), came->readable))
            return false;
        // Typed by someone who had not seen the window: dropped. The key
        // waited for is done with: the keys behind it need not wait for it
        // any longer.
        if (type == QEvent::KeyPress) {
            m_droppedPresses.insert(code);
            if (m_cause.pending && !m_cause.delivered && code == m_cause.code) {
                m_cause.delivered = true;
                m_cause.returned = true;
                m_cause.modalBefore = QApplication::activeModalWidget();
            }
        }
        event->accept();
        return true;
    }

    // A window that came up under the typing (KeysAhead.h): on the screen
    // from now, readable once its first moment with the keyboard is known.
    void cameUp(QWidget *window)
    {
        m_cameUp.insert(window, CameUp{});
        if (window->isActiveWindow())
            askTime(window);
    }

    // Asks the X server the time of this moment, for the window that got
    // the keyboard: a property of the program's clock window changed, whose
    // notice carries the time the server made the change (timeTold). The
    // server answers in the order asked: every key read before the answer
    // was pressed before that time.
    void askTime(QWidget *window)
    {
        const auto came = m_cameUp.find(window);
        if (came == m_cameUp.end() || came->asked)
            return;
        came->asked = ++m_timesAsked;
        const quint32 value = 0;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_clock, m_clockAtom, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
        xcb_flush(m_connection);
    }

    void timeTold(xcb_timestamp_t time)
    {
        const quint64 answer = ++m_timesTold;
        for (auto came = m_cameUp.begin(); came != m_cameUp.end(); ++came) {
            if (came->asked == answer) {
                came->timed = true;
                came->readable = time + xcb_timestamp_t(kReadingMs);
            }
        }
    }

    // A key event about to be delivered: whether it is the key waited for.
    bool delivering(QObject *receiver, QEvent *event)
    {
        if (!m_cause.pending || m_cause.returned)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Shortcut)
            return m_cause.delivered;   // the key's shortcut: its handling
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !receiver->isWidgetType()
            || static_cast<QKeyEvent *>(event)->nativeScanCode() != m_cause.code)
            return false;
        if (!m_cause.delivered) {
            m_cause.delivered = true;
            m_cause.modalBefore = QApplication::activeModalWidget();
            m_cause.since.start();
        }
        return type == QEvent::KeyPress;
    }

    // An event about to be delivered: while the key waited for is being
    // handled, a modal window it shows (a question, a dialog) is the window
    // the key opened. Any modal window shown comes up under the typing (the
    // rule: readable from its first moment with the keyboard, till it is
    // hidden), and keeps the keyboard in the program when it closes. The
    // input method's answers to keys (see inputMethodAnswering) are seen
    // here too.
    void seeing(QObject *receiver, const QEvent *event)
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && receiver->isWindowType()
            && event->spontaneous()) {
            pointerDelivered();
            return;
        }
        if ((type == QEvent::ChildAdded || type == QEvent::ChildRemoved) && !receiver->isWidgetType()) {
            if (!m_inputContext && type == QEvent::ChildAdded && receiver->inherits("QPlatformInputContext"))
                m_inputContext = receiver;
            if (receiver != m_inputContext)
                return;
            const QObject *child = static_cast<const QChildEvent *>(event)->child();
            if (type == QEvent::ChildAdded) {
                m_asking = child;
            } else {
                if (child == m_asking)
                    m_asking = nullptr;
                if (m_clickHeld.active)
                    m_clickHeld.lastAnswer.start();
            }
            return;
        }
        if ((type != QEvent::WindowActivate && type != QEvent::Show && type != QEvent::Hide)
            || !receiver->isWidgetType())
            return;
        auto *window = static_cast<QWidget *>(receiver);
        if (!window->isWindow())
            return;
        if (type == QEvent::WindowActivate) {
            askTime(window);   // its first moment with the keyboard
            return;
        }
        if (type == QEvent::Hide) {
            m_cameUp.remove(window);
            return;
        }
        if (!window->isModal())
            return;
        if (!takesKeyboardWhenShown(window))
            return;
        if (QWindow *handle = window->windowHandle())
            connect(handle, &QWindow::visibleChanged, this, &KeysAhead::modalVisibility, Qt::UniqueConnection);
        cameUp(window);
        opening(window);
    }

    // A window shown or brought to the front for the user, to take the
    // keyboard: while the key waited for is being handled, the window the
    // key opened (the last one, when several).
    void opening(QWidget *window)
    {
        if (!m_cause.pending || !m_cause.delivered || m_cause.returned || !takesKeyboardWhenShown(window))
            return;
        if (!window->isModal())
            cameUp(window);
        m_cause.opened = window;
        m_cause.since.start();
    }

    bool waiting() const
    {
        return m_cause.pending || !m_held.empty() || m_clickHeld.active;
    }

    void handled()
    {
        m_cause.returned = true;
        m_cause.since.start();
    }

    // Whether the program is done with the key waited for, and the time
    // limits: the keys held are read again then.
    void look()
    {
        if (m_clickHeld.active
            && (!inputMethodAnswering() || m_clickHeld.lastAnswer.elapsed() > kAnswerMs
                || m_clickHeld.since.elapsed() > kClickHeldMs))
            releaseClick();
        if (m_pointerInFlight > 0 && m_pointerSent.elapsed() > kDeliveryMs) {
            // What was sent never reached a window: the keys behind it go on.
            m_pointerInFlight = 0;
            if (!m_cause.pending)
                readAgain();
        }
        if (m_cause.pending) {
            QWidget *opened = openedWindow();
            if (opened)
                settleActivation(opened);
            // How long the key may keep the keys behind it, counted from
            // what happened last: its reading, its delivery, a window it
            // opened, the end of its handling, the first request above.
            int limit = kHandlingMs;
            if (!m_cause.delivered)
                limit = kDeliveryMs;
            else if (m_cause.asked > 0)
                limit = kActivationMs;
            else if ((!m_cause.returned || keyboardWindowBusy()) && !m_cause.opened && !QApplication::activePopupWidget())
                limit = kHandlingRunsMs;
            const bool late = m_cause.since.elapsed() > limit;
            if (!late && !causeDone())
                return;
            m_cause.pending = false;
            if (opened && !hasKeyboard(opened)) {
                // Typed for the window the key opened, which the window
                // manager never gave the keyboard: never for the window
                // beneath.
                m_held.clear();
                m_heldAgain = 0;
            }
            readAgain();
        } else if (!m_held.empty() && m_inFlight > 0 && m_sent.elapsed() > kDeliveryMs) {
            // What was sent never came back: the keys still held go on.
            m_inFlight = 0;
            readAgain();
        }
        if (!m_cause.pending && m_held.empty() && !m_clickHeld.active && m_pointerInFlight == 0)
            m_tick.stop();
    }

private:
    // A modal window that has the keyboard as it closes hands it to the
    // window it blocked (its transient parent) before it leaves the screen.
    // Left to the window manager, the keyboard would move only once the
    // window is gone, to a window of its own for a moment, and what is
    // typed in that moment (the word after the Enter that answered a
    // question, on its way to the dialog the answer opens) would reach no
    // window of the program. Typed into the window beneath, it is held
    // there behind the key that closed the window as any key is.
    void modalVisibility(bool visible)
    {
        auto *handle = qobject_cast<QWindow *>(sender());
        if (visible || !handle)
            return;
        QWindow *beneath = handle->transientParent();
        if (!beneath || !beneath->isVisible() || beneath->visibility() == QWindow::Minimized
            || !beneath->handle() || !xFocusIn(xcb_window_t(handle->winId())))
            return;
        // The window beneath may have gone from the screen meanwhile: the X
        // server then refuses the move, and the window manager moves the
        // keyboard as ever.
        const xcb_void_cookie_t moved = xcb_set_input_focus_checked(
            m_connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(beneath->winId()), XCB_CURRENT_TIME);
        xcb_discard_reply(m_connection, moved.sequence);
        xcb_flush(m_connection);
    }

    // The key waited for.
    struct Cause {
        bool pending = false;
        xcb_keycode_t code = 0;
        xcb_timestamp_t time = 0;
        bool delivered = false;
        bool returned = false;
        QPointer<QWidget> modalBefore;
        // The window the key opened or brought to the front, the last one
        // when several; how often the program has asked for its activation,
        // and whether the window manager has done all that was asked of it
        // until the last request, the window then having the keyboard.
        QPointer<QWidget> opened;
        int asked = 0;
        bool confirmed = false;
        QElapsedTimer lastAsk;
        QElapsedTimer since;
    };

    // A round trip through the window manager: it answers a frame-extents
    // request for a window of the program in the order of all it was asked
    // before (an activation, a window mapped), so once the answer is here it
    // has done all that, and the focus it moved has been told.
    enum class RoundTrip { None, Pending, Answered };

    // The window manager answers frame-extents requests (it names them
    // among what it supports): the round trip can be made.
    bool canRoundTrip()
    {
        if (m_roundTripKnown)
            return m_probe != 0;
        m_roundTripKnown = true;
        m_frameExtents = atom("_NET_FRAME_EXTENTS");
        const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t supported = atom("_NET_SUPPORTED");
        if (!m_frameExtents || !request || !supported)
            return false;
        const xcb_window_t root = rootWindow();
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
        if (!reply)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        const bool answers = std::find(atoms, atoms + count, request) != atoms + count;
        std::free(reply);
        if (!answers)
            return false;
        m_probe = xcb_generate_id(m_connection);
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probe, root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        m_request = request;
        return true;
    }

    void startRoundTrip()
    {
        xcb_delete_property(m_connection, m_probe, m_frameExtents);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_probe;
        message.type = m_request;
        xcb_send_event(m_connection, 0, rootWindow(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
        m_roundTrip = RoundTrip::Pending;
    }

    // The window a key opened, brought to the keyboard: once the key's
    // handling is over (or a modal window it opened waits) and no menu of
    // the program is open any more (a menu closing hands the keyboard back
    // to the window it belongs to, after the window its item opened has
    // taken it), the window manager is asked to activate the window as the
    // user's request, and the keys wait until it has done so and all it
    // was asked before: the window then has the keyboard for good. Asked
    // again, a while later, should it not.
    void settleActivation(QWidget *opened)
    {
        if (m_cause.confirmed || QApplication::activePopupWidget()
            || !(m_cause.returned || opened->isModal()))
            return;
        if (!canRoundTrip()) {
            // Without the round trip: asked once, the keyboard taken as
            // given when the program sees it.
            if (m_cause.asked == 0) {
                askActivation(opened);
                ++m_cause.asked;
                m_cause.since.start();
            }
            m_cause.confirmed = hasKeyboard(opened);
            return;
        }
        if (m_roundTrip == RoundTrip::Pending)
            return;
        if (m_roundTrip == RoundTrip::Answered && m_cause.asked > 0) {
            // What the window manager did has been told to the program
            // (the focus moves come before the answer); the window has the
            // keyboard when both the X server and the program say so.
            if (hasKeyboard(opened) && xFocusIn(opened)) {
                m_cause.confirmed = true;
                return;
            }
            if (xFocusIn(opened))
                return;   // the program has still to catch up with it
            if (m_cause.lastAsk.elapsed() < kAskAgainMs)
                return;
        }
        askActivation(opened);
        if (m_cause.asked++ == 0)
            m_cause.since.start();
        m_cause.lastAsk.start();
        startRoundTrip();
    }

    // The X server gives the keyboard to the window.
    bool xFocusIn(xcb_window_t window)
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        if (!reply)
            return false;
        const xcb_window_t focus = reply->focus;
        std::free(reply);
        return focus == window;
    }

    bool xFocusIn(const QWidget *window)
    {
        return xFocusIn(xcb_window_t(window->winId()));
    }

    xcb_window_t rootWindow() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name), nullptr);
        if (!reply)
            return 0;
        const xcb_atom_t found = reply->atom;
        std::free(reply);
        return found;
    }

    // The window the key opened, while it is still on the screen.
    QWidget *openedWindow() const
    {
        QWidget *opened = m_cause.opened;
        return opened && opened->isVisible() ? opened : nullptr;
    }

    // The window (or a control of it) has the keyboard: it is the program's
    // active window, the focus window.
    static bool hasKeyboard(const QWidget *window)
    {
        return window->isActiveWindow() && window->windowHandle()
               && QGuiApplication::focusWindow() == window->windowHandle();
    }

    // Asks the window manager to activate the window as a request of the
    // user (a pager's, the source 2 of _NET_ACTIVE_WINDOW), at the time of
    // the key that opened it: a window manager that prevents focus stealing
    // gives way to it, as it does to a click on the window.
    void askActivation(QWidget *window)
    {
        const xcb_window_t id = xcb_window_t(window->winId());
        if (!m_activeWindow)
            m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = m_activeWindow;
        message.data.data32[0] = 2;
        message.data.data32[1] = m_cause.time;
        message.data.data32[2] = 0;
        xcb_send_event(m_connection, 0, rootWindow(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        const quint32 above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(m_connection);
    }

    void hold(const xcb_key_press_event_t *key, bool again)
    {
        RawKey raw;
        std::memcpy(raw.data(), key, raw.size());
        // A key read again before the keys read for the first time meanwhile.
        if (again)
            m_held.insert(m_held.begin() + qsizetype(m_heldAgain++), raw);
        else
            m_held.push_back(raw);
        m_tick.start();
    }

    // Done: its handling returned with the focus in a shown, active window
    // no modal window blocks; or, still being handled, the key opened a
    // modal window that has the focus. A window the key opened has it for
    // good (settleActivation).
    bool causeDone() const
    {
        if (!m_cause.delivered)
            return false;
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !focus->isVisible())
            return false;
        QWidget *window = focus->window();
        if (!window->isActiveWindow() || !window->windowHandle() || QGuiApplication::focusWindow() != window->windowHandle())
            return false;
        // Not a window that takes no keys (a notice shown by the key's
        // handling): the keys wait for the window after it.
        if (window->windowType() == Qt::Tool)
            return false;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != window)
            return false;
        // A window the key opened is the one to have the keyboard (or a
        // modal window it opened in turn).
        if (QWidget *opened = openedWindow();
            opened && ((window != opened && !(modal && modal == window)) || !m_cause.confirmed))
            return false;
        // Returned, the window with the keyboard may still be answering
        // something the key set going (the grid behind a dialog the key
        // closed): what it does last (a cell placed, opened) comes first.
        if (m_cause.returned)
            return !keyboardWindowBusy();
        return modal && modal != m_cause.modalBefore;
    }

    // Every key held is read again, in order, by the window with the focus.
    // Keys read again earlier that are still on their way come first (a key
    // among them that moves the keyboard held those behind it again): the
    // keys held go once they are all back, behind them. What each may do
    // where it arrives is the rule's (dropping).
    void readAgain()
    {
        if (m_inFlight > 0 || clickAhead())
            return;
        QWindow *focusWindow = QGuiApplication::focusWindow();
        int sent = 0;
        for (RawKey &raw : m_held) {
            auto *key = reinterpret_cast<xcb_key_press_event_t *>(raw.data());
            if (typedForClosedWindow(key))
                continue;
            key->response_type &= 0x7f;
            if (focusWindow)
                key->event = xcb_window_t(focusWindow->winId());
            xcb_send_event(m_connection, 0, key->event, XCB_EVENT_MASK_NO_EVENT, raw.data());
            ++sent;
        }
        m_held.clear();
        m_heldAgain = 0;
        if (sent > 0) {
            xcb_flush(m_connection);
            m_inFlight += sent;
            m_sent.start();
            m_tick.start();
        }
    }

    // --- a click behind keys the input method is still answering ---------

    // The input method has keys still to answer: the program's input
    // context (Qt's ibus module) waits for its answer to each key it asked
    // about, each such question a pending call of its own until answered.
    bool inputMethodAnswering() const
    {
        if (!m_inputContext)
            return false;
        // A question being made is not yet what it is (told as it is added).
        const QObjectList &asked = m_inputContext->children();
        return std::any_of(asked.begin(), asked.end(), [this](const QObject *call) {
            return call == m_asking || call->inherits("QDBusPendingCallWatcher");
        });
    }

    // A click (the press of a button that clicks) read from the display:
    // held, with what the mouse and the keyboard do after it, while the
    // input method is still answering keys read before it.
    void clickRead(xcb_timestamp_t time)
    {
        clicked(time);
        if (m_clickHeld.active || !inputMethodAnswering())
            return;
        m_clickHeld.active = true;
        m_clickHeld.since.start();
        m_clickHeld.lastAnswer.start();
        m_tick.start();
    }

    // A click held, or sent again and not yet handed to a window of the
    // program: what is typed is read behind it.
    bool clickAhead() const
    {
        return m_clickHeld.active || m_pointerInFlight > 0;
    }

    // The input method has answered (or is late): the click held is read
    // again, where it was made, then the keys typed after it - once the
    // program has handed the click to the window (the focus moved with it):
    // an input method is asked about a key as the program reads it, for the
    // control that has the focus then, while a click read goes to its window
    // only after what the program read before it.
    void releaseClick()
    {
        m_clickHeld.active = false;
        int sent = 0;
        for (RawKey &raw : m_clickHeld.events) {
            const auto *event = reinterpret_cast<const xcb_button_press_event_t *>(raw.data());
            if (!programWindow(event->event))
                continue;   // gone meanwhile
            xcb_send_event(m_connection, 0, event->event, XCB_EVENT_MASK_NO_EVENT, raw.data());
            if ((event->response_type & 0x7f) != XCB_MOTION_NOTIFY)
                ++sent;
        }
        m_clickHeld.events.clear();
        if (sent > 0) {
            xcb_flush(m_connection);
            m_pointerInFlight += sent;
            m_pointerSent.start();
            m_tick.start();
        }
        if (!m_cause.pending)
            readAgain();
    }

    // A button of a click held, sent again, handed to a window: the keys
    // typed after the click go on once all are.
    void pointerDelivered()
    {
        if (m_pointerInFlight == 0 || --m_pointerInFlight > 0)
            return;
        if (!m_cause.pending && !m_held.empty())
            readAgain();
    }

    // A window of the program's on the display.
    static bool programWindow(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        return std::any_of(windows.begin(), windows.end(),
                           [id](const QWindow *window) { return window->handle() && xcb_window_t(window->winId()) == id; });
    }

    // A click read from the display, and the modal window that was up then.
    void clicked(xcb_timestamp_t time)
    {
        m_click.time = time;
        m_click.overModal = QApplication::activeModalWidget() != nullptr;
        m_click.modal = QApplication::activeModalWidget();
    }

    // A key typed before a click the program has read, in a modal window
    // that is gone since (the click closed it, or what it did): it was typed
    // into that window, and it answers nothing in the window beneath, as it
    // would have had the program read it before the click. Held behind a
    // key, it would otherwise reach the window beneath after the click,
    // out of the order it was typed in (a line typed into a box of unsaved
    // work entered into the grid once the box has been clicked away).
    bool typedForClosedWindow(const xcb_key_press_event_t *key) const
    {
        return m_click.overModal && earlier(key->time, m_click.time)
               && (!m_click.modal || !m_click.modal->isVisible());
    }

    bool movesKeyboard(const xcb_key_press_event_t *key)
    {
        const quint32 sym = keysymOf(key->detail);
        if (sym == 0 || isModifier(sym))
            return false;
        if (key->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1))
            return true;
        // Any key of a menu or list the program popped up (an item's
        // letter or digit opens its window), and Space on a button.
        if (QApplication::activePopupWidget())
            return true;
        if ((sym == kSpace || sym == kKeypadSpace) && qobject_cast<QAbstractButton *>(QApplication::focusWidget()))
            return true;
        return sym == kReturn || sym == kKeypadEnter || sym == kTab || sym == kLeftTab || sym == kEscape
               || sym == kUp || sym == kDown || isFunctionKey(sym);
    }

    // The key's symbol without modifiers, from the display's keyboard
    // mapping (asked again after it changed).
    quint32 keysymOf(xcb_keycode_t code)
    {
        if (m_keysyms.empty()) {
            const xcb_setup_t *setup = xcb_get_setup(m_connection);
            m_minKeycode = setup->min_keycode;
            const int count = setup->max_keycode - setup->min_keycode + 1;
            xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
                m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr);
            if (!reply)
                return 0;
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
            const int perCode = reply->keysyms_per_keycode;
            m_keysyms.assign(size_t(count), 0);
            for (int i = 0; i < count && perCode > 0; ++i)
                m_keysyms[size_t(i)] = syms[i * perCode];
            std::free(reply);
        }
        const int index = int(code) - m_minKeycode;
        return index >= 0 && index < int(m_keysyms.size()) ? m_keysyms[size_t(index)] : 0;
    }

    xcb_connection_t *m_connection;
    // The round trip's window and atoms, made when first needed.
    bool m_roundTripKnown = false;
    xcb_window_t m_probe = 0;
    xcb_atom_t m_frameExtents = 0;
    xcb_atom_t m_request = 0;
    xcb_atom_t m_activeWindow = 0;
    RoundTrip m_roundTrip = RoundTrip::None;
    // The display's keyboard mapping: each key code's symbol.
    std::vector<quint32> m_keysyms;
    int m_minKeycode = 0;
    std::vector<RawKey> m_held;
    // The rule: the runs of typing, the windows that came up (each from when
    // it was shown, readable once the X server has told the time of its
    // first moment with the keyboard, asked of it the asked-th time), the
    // program's clock window, and the presses dropped (their releases go
    // with them).
    TypingRuns m_runs;
    struct CameUp {
        quint64 asked = 0;
        bool timed = false;
        xcb_timestamp_t readable = 0;
    };
    QHash<QWidget *, CameUp> m_cameUp;
    quint64 m_timesAsked = 0;
    quint64 m_timesTold = 0;
    xcb_window_t m_clock = 0;
    xcb_atom_t m_clockAtom = 0;
    QSet<quint32> m_droppedPresses;
    size_t m_heldAgain = 0;
    int m_inFlight = 0;
    QElapsedTimer m_sent;
    Cause m_cause;
    // The last click read (its X time) and the modal window up then.
    struct Click {
        xcb_timestamp_t time = 0;
        bool overModal = false;
        QPointer<QWidget> modal;
    };
    Click m_click;
    // The program's input context, once it has asked the input method about
    // a key; the click held behind its answers (its mouse events, as core
    // events, in order), and its buttons sent again not yet handed to a
    // window.
    QPointer<QObject> m_inputContext;
    const QObject *m_asking = nullptr;   // its last child added, still there
    struct ClickHeld {
        bool active = false;
        std::vector<RawKey> events;
        QElapsedTimer since;
        QElapsedTimer lastAnswer;
    };
    ClickHeld m_clickHeld;
    int m_pointerInFlight = 0;
    QElapsedTimer m_pointerSent;
    quint8 m_xinputOpcode = 0;
    QTimer m_tick;
};

QPointer<KeysAhead> s_keys;

} // namespace

bool KeyTypesText(const QKeyEvent &key)
{
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint()
           && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void InstallKeysAhead()
{
    if (s_keys || !qApp)
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    s_keys = new KeysAhead(x11->connection());
    qApp->installNativeEventFilter(s_keys);
}

void KeyOpensWindow(QWidget *window)
{
    if (s_keys && window && window->isWindow())
        s_keys->opening(window);
}

KeysWaitForWindow::KeysWaitForWindow(const QWidget *window)
    : m_window(window)
{
    if (m_window)
        ++s_busyWindows[m_window];
}

KeysWaitForWindow::~KeysWaitForWindow()
{
    if (!m_window)
        return;
    const auto found = s_busyWindows.find(m_window);
    if (found != s_busyWindows.end() && --found.value() <= 0)
        s_busyWindows.erase(found);
}

KeyAheadDelivery::KeyAheadDelivery(QObject *receiver, QEvent *event)
    // Only the events of the program's own thread (the application object
    // sees those of every thread: a D-Bus connection's, as an input method
    // answers).
    : m_active(!s_keys.isNull() && QThread::currentThread() == s_keys->thread())
    , m_dropped(m_active && s_keys->dropping(receiver, event))
    , m_cause(m_active && !m_dropped && s_keys->delivering(receiver, event))
{
    if (m_active)
        s_keys->seeing(receiver, event);
}

KeyAheadDelivery::~KeyAheadDelivery()
{
    if (!m_active || !s_keys)
        return;
    if (m_cause)
        s_keys->handled();
    if (s_keys->waiting())
        s_keys->look();
}
