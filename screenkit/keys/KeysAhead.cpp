#include "screenkit/keys/KeysAhead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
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

bool isModifier(quint32 sym)
{
    return (sym >= 0xffe1 && sym <= 0xffee) || (sym >= 0xfe01 && sym <= 0xfe13);
}

bool isFunctionKey(quint32 sym)
{
    return sym >= kF1 && sym <= kF35;
}

// The start of an XInput 2 device event (xXIDeviceEvent of XI2proto.h),
// which Qt selects for the mouse and touch: its kind, time and button.
struct XiDeviceEventHead {
    quint8 responseType;
    quint8 extension;
    quint16 sequence;
    quint32 length;
    quint16 evtype;
    quint16 deviceid;
    quint32 time;
    quint32 detail;
};
constexpr quint16 kXiButtonPress = 4;
constexpr quint16 kXiTouchBegin = 18;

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
// done with it.
constexpr int kDeliveryMs = 1000;
constexpr int kHandlingMs = 1500;
// How long a key read again behind a key that opened a window is known as
// such: far longer than it takes to come back.
constexpr int kTypedAheadKeptMs = 10000;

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
        if (kind == XCB_BUTTON_PRESS) {
            const auto *button = reinterpret_cast<const xcb_button_press_event_t *>(event);
            if (isClickButton(button->detail))
                clicked(button->time);
            return false;
        }
        if (kind == XCB_GE_GENERIC) {
            const auto *device = static_cast<const XiDeviceEventHead *>(message);
            if (m_xinputOpcode != 0 && device->extension == m_xinputOpcode
                && ((device->evtype == kXiButtonPress && isClickButton(device->detail)) || device->evtype == kXiTouchBegin))
                clicked(device->time);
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
        if (again && typedForClosedWindow(key)) {
            if (m_inFlight == 0 && !m_held.empty() && !m_cause.pending)
                readAgain(false);
            return true;
        }
        // The key's own release goes where the key went.
        const bool causeRelease = kind == XCB_KEY_RELEASE && m_cause.pending && key->detail == m_cause.code;
        // A function key straight behind the key waited for, nothing held
        // between (the same key pressed twice): it composes nothing, so it
        // goes on as read, in its place; the rule for keys of a blocked
        // window takes it (KeyPresses.h). It waits for nothing itself.
        if (m_cause.pending && !again && m_held.empty() && m_inFlight == 0 && isFunctionKey(keysymOf(key->detail)))
            return false;
        if (!causeRelease && (m_cause.pending || (!again && (m_inFlight > 0 || !m_held.empty())))) {
            hold(key, again);
            return true;
        }
        if (kind == XCB_KEY_PRESS && movesKeyboard(key)) {
            m_cause = {};
            m_cause.pending = true;
            m_cause.code = key->detail;
            m_cause.since.start();
            m_tick.start();
        } else if (again && m_inFlight == 0 && !m_held.empty()) {
            readAgain(false);
        }
        return false;
    }

    // A key held behind a key that opened a window, being delivered now: it
    // was typed before that window was there to be seen, so it answers
    // nothing in it. It goes to the control that has the window's focus
    // when that control takes text (a name box), and is dropped otherwise
    // (a question's buttons, whose letters would answer it); a function key
    // was pressed for the window beneath and is always dropped.
    bool dropping(QObject *receiver, QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (m_typedAhead.empty() || !receiver->isWidgetType()
            || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto found = std::find_if(m_typedAhead.begin(), m_typedAhead.end(), [key](const TypedAhead &t) {
            return t.code == key->nativeScanCode() && t.time == key->timestamp();
        });
        if (found == m_typedAhead.end())
            return false;
        if (!found->function) {
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus->isVisible() && focus->testAttribute(Qt::WA_InputMethodEnabled))
                return false;
        }
        // Dropped, the key waited for is done with: the keys behind it need
        // not wait for it any longer.
        if (type == QEvent::KeyPress && m_cause.pending && !m_cause.delivered && key->nativeScanCode() == m_cause.code) {
            m_cause.delivered = true;
            m_cause.returned = true;
            m_cause.modalBefore = QApplication::activeModalWidget();
        }
        event->accept();
        return true;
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

    bool waiting() const
    {
        return m_cause.pending || !m_held.empty();
    }

    void handled()
    {
        m_cause.returned = true;
    }

    // Whether the program is done with the key waited for, and the time
    // limits: the keys held are read again then.
    void look()
    {
        if (m_cause.pending) {
            const bool late = m_cause.since.elapsed() > (m_cause.delivered ? kHandlingMs : kDeliveryMs);
            if (!late && !causeDone())
                return;
            m_cause.pending = false;
            readAgain(m_cause.delivered && QApplication::activeModalWidget() != m_cause.modalBefore);
        } else if (!m_held.empty() && m_inFlight > 0 && m_sent.elapsed() > kDeliveryMs) {
            // What was sent never came back: the keys still held go on.
            m_inFlight = 0;
            readAgain(false);
        }
        if (!m_cause.pending && m_held.empty())
            m_tick.stop();
    }

private:
    // The key waited for.
    struct Cause {
        bool pending = false;
        xcb_keycode_t code = 0;
        bool delivered = false;
        bool returned = false;
        QPointer<QWidget> modalBefore;
        QElapsedTimer since;
    };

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
    // modal window that has the focus.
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
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != window)
            return false;
        return m_cause.returned || (modal && modal != m_cause.modalBefore);
    }

    // Every key held is read again, in order, by the window with the focus.
    // A function key behind a key that opened a window was pressed for the
    // window beneath: dropped.
    void readAgain(bool windowOpened)
    {
        QWindow *focusWindow = QGuiApplication::focusWindow();
        std::erase_if(m_typedAhead, [](const TypedAhead &t) { return t.kept.hasExpired(); });
        int sent = 0;
        for (RawKey &raw : m_held) {
            auto *key = reinterpret_cast<xcb_key_press_event_t *>(raw.data());
            if (typedForClosedWindow(key))
                continue;
            // Behind a key that opened a window: told apart when it comes
            // (an input method hands a key back on its own time).
            if (windowOpened)
                m_typedAhead.push_back(
                    {key->detail, key->time, isFunctionKey(keysymOf(key->detail)), QDeadlineTimer(kTypedAheadKeptMs)});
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

    // A click read from the display (delivered at once: only keys are
    // held), and the modal window that was up then.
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
    std::vector<quint32> m_keysyms;
    int m_minKeycode = 0;
    std::vector<RawKey> m_held;
    // The keys read again behind a key that opened a window (press and
    // release each, told by their code and time), until they have surely
    // been delivered.
    struct TypedAhead {
        xcb_keycode_t code = 0;
        xcb_timestamp_t time = 0;
        bool function = false;
        QDeadlineTimer kept;
    };
    std::vector<TypedAhead> m_typedAhead;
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
    quint8 m_xinputOpcode = 0;
    QTimer m_tick;
};

QPointer<KeysAhead> s_keys;

} // namespace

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

KeyAheadDelivery::KeyAheadDelivery(QObject *receiver, QEvent *event)
    : m_active(!s_keys.isNull())
    , m_dropped(m_active && s_keys->dropping(receiver, event))
    , m_cause(m_active && !m_dropped && s_keys->delivering(receiver, event))
{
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
