#include "tests/testkit/RealDisplay.h"

#include "screenkit/keys/KeysAhead.h"
#include "tests/testkit/KitApplication.h"
#include "tests/testkit/ModalHelper.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QFile>
#include <QDBusConnection>
#include <QProcess>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <signal.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// Xlib's macros that clash with Qt's names.
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef None
#undef Bool
#undef Status
#undef True
#undef False

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#ifndef NURIBIT_XSERVER_STATE_DEFAULT
#define NURIBIT_XSERVER_STATE_DEFAULT ""
#endif
#ifndef NURIBIT_TEST_BIN_DEFAULT
#define NURIBIT_TEST_BIN_DEFAULT ""
#endif
#ifndef NURIBIT_INPUT_METHOD_SCRIPT
#define NURIBIT_INPUT_METHOD_SCRIPT ""
#endif

namespace {

QString sizeName()
{
    const QString name = qEnvironmentVariable("NURIBIT_SCREEN");
    return name.isEmpty() ? QStringLiteral("small") : name;
}

bool s_inputMethodRun = false;
// The address file of the run's input method (it names the daemon).
QString s_inputMethodBus;

// Our own connection to the test's X server, for XTest, opened at the first
// key (after the application has set Xlib up).
Display *xDisplay()
{
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

// Notes that the key with this X key code was released in the program.
class ReleaseWatch : public QObject
{
public:
    explicit ReleaseWatch(unsigned keycode)
        : m_keycode(keycode)
    {
        KitApplication::watchFirst(this);
    }
    ~ReleaseWatch() override { KitApplication::stopWatching(this); }

    // The whole key has arrived; or its press has, and the release has not
    // come for a while: a key that closes its window (Esc, Enter in a
    // picker) may leave its release to no window of the program.
    bool seen() const { return m_released || (m_pressed.isValid() && m_pressed.elapsed() > kLostReleaseMs); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Through an input method the key comes back from it (sent, not
        // spontaneous) with its X key code.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            && static_cast<QKeyEvent *>(event)->nativeScanCode() == m_keycode) {
            if (event->type() == QEvent::KeyRelease)
                m_released = true;
            else if (!m_pressed.isValid())
                m_pressed.start();
        }
        return false;
    }

private:
    static constexpr int kLostReleaseMs = 1000;
    unsigned m_keycode;
    QElapsedTimer m_pressed;
    bool m_released = false;
};

KeySym keysymOf(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Page_Up;
    case Qt::Key_PageDown: return XK_Page_Down;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Shift: return XK_Shift_L;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    return NoSymbol;
}

// Keys a test sends at once or ahead of what it waits for (typed ahead of a
// window, at a pace, timed, a double press) are typed without a look at the
// screen, and they make a run of typing with the keys typed on straight
// behind them (screenkit/keys/KeysAhead.h: a pause of kReadingMs ends a
// run). The first key a test sends afterwards is a user's who has looked:
// it goes once a pause a little longer than that has passed since the last
// key of the burst, so that it begins a run of its own (the keys behind it
// in a burst of its own go as they are timed), unless the test means it
// unseen (RealKeys::Unlooked). The little more covers what the X server may
// be late with a key it was told to hold back, on a busy machine.
constexpr int kKitMarginMs = 300;
constexpr int kLookMs = kReadingMs + kKitMarginMs;
QDeadlineTimer s_looked;

void burstSent(qint64 lastKeyInMs)
{
    s_looked = QDeadlineTimer(lastKeyInMs + kLookMs);
}

// A window that comes up under the typing (a modal window, or one a key
// opened) takes no key that acts from a run of typing that began before it
// could be read (kReadingMs after its first moment with the keyboard): a
// test's key goes once the window with the keyboard has had it that long
// and a little more, as a user's who has read it.
constexpr int kReadWindowMs = kReadingMs + kKitMarginMs;

// When each window first came to the keyboard since it was last shown, as
// the program was told.
class Activations : public QObject
{
public:
    QHash<const QObject *, QElapsedTimer> since;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            since.remove(watched);
        else if (event->type() == QEvent::WindowActivate && !since.contains(watched))
            since[watched].start();
        return false;
    }
};

Activations *activations()
{
    static QPointer<Activations> watch;
    if (!watch && qApp) {
        watch = new Activations;
        watch->setParent(qApp);
        KitApplication::watchFirst(watch);
    }
    return watch;
}

int s_unlooked = 0;

void lookFirst()
{
    if (s_unlooked > 0)
        return;
    if (!s_looked.hasExpired())
        WaitFor([] { return s_looked.hasExpired(); }, 120000);
    Activations *seen = activations();
    QPointer<QWidget> window = QApplication::activeWindow();
    if (!seen || !window || !seen->since.contains(window))
        return;
    WaitFor([&] { return !window || !seen->since.contains(window) || seen->since[window].elapsed() >= kReadWindowMs; },
            120000);
}

bool sendKey(KeySym sym, bool shift, Qt::KeyboardModifiers modifiers)
{
    lookFirst();
    Display *d = xDisplay();
    if (!d || sym == NoSymbol)
        return false;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0)
        return false;

    QList<KeyCode> held;
    if (shift || modifiers.testFlag(Qt::ShiftModifier))
        held << XKeysymToKeycode(d, XK_Shift_L);
    if (modifiers.testFlag(Qt::ControlModifier))
        held << XKeysymToKeycode(d, XK_Control_L);
    if (modifiers.testFlag(Qt::AltModifier))
        held << XKeysymToKeycode(d, XK_Alt_L);

    ReleaseWatch watch(code);
    for (KeyCode m : held)
        XTestFakeKeyEvent(d, m, 1, CurrentTime);
    XTestFakeKeyEvent(d, code, 1, CurrentTime);
    XTestFakeKeyEvent(d, code, 0, CurrentTime);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        XTestFakeKeyEvent(d, *it, 0, CurrentTime);
    XSync(d, 0);

    const bool received = WaitFor([&watch] { return watch.seen(); }, 5000);
    // What the key set off (posted focus moves, deferred settling) arrives.
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
    return received;
}

KeyCode keycodeOf(Qt::Key key)
{
    Display *d = xDisplay();
    const KeySym sym = keysymOf(key);
    return d && sym != NoSymbol ? XKeysymToKeycode(d, sym) : 0;
}

} // namespace

// Sees the key as Qt hands it to the program's widgets, and what the program
// reads from the X server.
struct KeyPressWatch::Watch : QObject, QAbstractNativeEventFilter {
    unsigned keycode = 0;
    int handed = 0;
    int read = 0;
    int sent = 0;
    // The presses seen, each with the widget it was first handed to and
    // that widget's parents (the widget may be gone meanwhile): Qt passes a
    // key a widget does not take on to its parents, the same event again, in
    // their order or not (a grid hands a key its cell editor did not take to
    // the window at once), also after what the key opened (and the keys
    // handed meanwhile) has gone.
    struct Seen {
        const QEvent *event;
        const QObject *first;
        QList<const QObject *> above;
    };
    QList<Seen> seen;

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QKeyEvent *>(e)->nativeScanCode() != keycode)
            return false;
        for (const Seen &s : seen) {
            if (e == s.event && (watched == s.first || s.above.contains(watched)))
                return false;
        }
        Seen press{e, watched, {}};
        for (const QObject *o = watched->parent(); o; o = o->parent())
            press.above << o;
        seen << press;
        ++handed;
        if (!e->spontaneous())
            ++sent;
        return false;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // A press the program reads again (sent by itself, after a key it
        // was handling, see screenkit/keys/KeysAhead.h) was read once already.
        if ((event->response_type & 0x80) == 0 && (event->response_type & 0x7f) == XCB_KEY_PRESS
            && reinterpret_cast<const xcb_key_press_event_t *>(event)->detail == keycode)
            ++read;
        return false;
    }
};

KeyPressWatch::KeyPressWatch(Qt::Key key)
    : m_watch(new Watch)
{
    m_watch->keycode = keycodeOf(key);
    KitApplication::watchFirst(m_watch);
    qApp->installNativeEventFilter(m_watch);
}

KeyPressWatch::~KeyPressWatch()
{
    KitApplication::stopWatching(m_watch);
    qApp->removeNativeEventFilter(m_watch);
    delete m_watch;
}

int KeyPressWatch::arrived() const
{
    return s_inputMethodRun ? m_watch->handed : m_watch->read;
}

int KeyPressWatch::throughInputMethod() const
{
    return m_watch->sent;
}

namespace {

// The child of the root window that holds the window: the frame the window
// manager put around it, or the window itself.
Window topAncestor(Display *d, Window w)
{
    for (;;) {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

} // namespace

namespace {

// Whether the window manager stacks the first top window above the second.
bool topStackedAbove(Display *d, Window a, Window b)
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!a || !b || !XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    // The children come bottom first.
    int at = -1, bt = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == a)
            at = int(i);
        if (children[i] == b)
            bt = int(i);
    }
    if (children)
        XFree(children);
    return at >= 0 && bt >= 0 && at > bt;
}

// A property of a window as 32-bit items (windows, cardinals); empty when
// it has none of that type.
QList<unsigned long> longsOf(Display *d, Window w, const char *name, Atom type)
{
    QList<unsigned long> items;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, 0), 0, 65536, 0, type, &actual, &format, &count, &after, &data)
            == Success
        && data && actual == type && format == 32) {
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            items << values[i];
    }
    if (data)
        XFree(data);
    return items;
}

QString titleOf(Display *d, Window w)
{
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", 0);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", 0), 0, 1024, 0, utf8, &actual, &format, &count,
                           &after, &data)
            == Success
        && data && actual == utf8 && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    if (data)
        XFree(data);
    return title;
}

} // namespace

bool StackedAbove(const QWidget *upper, const QWidget *lower)
{
    Display *d = xDisplay();
    if (!d || !upper || !lower)
        return false;
    return topStackedAbove(d, topAncestor(d, Window(upper->winId())), topAncestor(d, Window(lower->winId())));
}

bool StackedAbove(unsigned long upper, const QWidget *lower)
{
    Display *d = xDisplay();
    if (!d || !upper || !lower)
        return false;
    return topStackedAbove(d, topAncestor(d, Window(upper)), topAncestor(d, Window(lower->winId())));
}

QList<OtherWindow> WindowsOfProcess(qint64 pid)
{
    QList<OtherWindow> windows;
    Display *d = xDisplay();
    if (!d)
        return windows;
    XSync(d, 0);
    const QList<unsigned long> managed =
        longsOf(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    for (unsigned long w : managed) {
        const QList<unsigned long> owner = longsOf(d, Window(w), "_NET_WM_PID", XA_CARDINAL);
        if (owner.value(0) == static_cast<unsigned long>(pid))
            windows.append({w, titleOf(d, Window(w))});
    }
    return windows;
}

bool InputMethodRun()
{
    return s_inputMethodRun;
}

bool UseRealDisplay(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("NURIBIT_TEST_BIN") && std::strlen(NURIBIT_TEST_BIN_DEFAULT) > 0)
        qputenv("NURIBIT_TEST_BIN", NURIBIT_TEST_BIN_DEFAULT);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return true;
        }
    }
    QString state = qEnvironmentVariable("NURIBIT_XSERVER_STATE");
    if (state.isEmpty())
        state = QString::fromUtf8(NURIBIT_XSERVER_STATE_DEFAULT);
    QFile file(state + u'/' + sizeName() + QStringLiteral(".display"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr,
                     "The screen tests run on their own X server: start it with\n"
                     "  tests/screen/xserver.sh start %s\n(ctest does so itself). Missing: %s\n",
                     qPrintable(state), qPrintable(file.fileName()));
        return false;
    }
    const QByteArray number = file.readAll().trimmed();
    qputenv("DISPLAY", ':' + number);
    bool inputMethod = qEnvironmentVariable("NURIBIT_INPUT_METHOD") == u"ibus";
    for (int i = 1; i < argc; ++i) {
        for (const char *named : {"--gtest_filter=HangulTyping.", "--gtest_filter=InputMethod/"})
            inputMethod = inputMethod || std::strncmp(argv[i], named, std::strlen(named)) == 0;
    }
    s_inputMethodRun = inputMethod;
    if (inputMethod) {
        // The input method of this X server (tests/screen/inputmethod.sh):
        // Qt finds its bus through the address file under the config home.
        const QString config = state + u'/' + sizeName() + QStringLiteral(".ibus/config");
        const QStringList files = QDir(config + QStringLiteral("/ibus/bus"))
                                      .entryList({QStringLiteral("*-unix-") + QString::fromLatin1(number)},
                                                 QDir::Files);
        if (files.isEmpty()) {
            std::fprintf(stderr,
                         "The input-method tests type through ibus: start it with\n"
                         "  tests/screen/inputmethod.sh start %s\n(ctest does so itself). Missing: %s\n",
                         qPrintable(state), qPrintable(config + QStringLiteral("/ibus/bus")));
            return false;
        }
        s_inputMethodBus = config + QStringLiteral("/ibus/bus/") + files.first();
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("QT_IM_MODULE", "ibus");
    } else {
        qunsetenv("QT_IM_MODULE");
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // A desktop session's runtime folder, private to this run, as xcb wants.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    // The desktop's own settings play no part.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    // A run at a larger desktop font (NURIBIT_FONT_DPI: 120 for a 12 pt
    // font, as a desktop scaled to 125 % gives) sets Qt's font resolution.
    if (const QByteArray fontDpi = qgetenv("NURIBIT_FONT_DPI"); fontDpi.isEmpty())
        qunsetenv("QT_FONT_DPI");
    else
        qputenv("QT_FONT_DPI", fontDpi);
    // Xlib is opened for the keys only after Qt has set it up for threads.
    return true;
}

QString ScreenSizeName()
{
    return sizeName();
}

QSize ScreenSizeOfRun()
{
    if (sizeName() == u"large")
        return QSize(1920, 1080);
    return sizeName() == u"wide" ? QSize(1366, 768) : QSize(1024, 768);
}

namespace {

// A round trip through the window manager: it answers a frame-extents
// request for a window of our own in the order of everything queued to it
// before, so once the answer is here it has also acted on the windows closed
// and opened until now (a window manager running behind gives the keyboard
// to a window the program has already activated only after parking it on a
// window of its own for a moment, where a key typed then is lost).
bool windowManagerCaughtUp(int timeoutMs)
{
    Display *d = xDisplay();
    if (!d)
        return false;
    static Window probe = 0;
    if (!probe) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        probe = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWEventMask, &attributes);
    }
    const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", 0);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", 0);
    // An answer to an earlier round trip that timed out counts for nothing.
    XSync(d, 0);
    for (XEvent stale; XCheckTypedWindowEvent(d, probe, PropertyNotify, &stale);) {
    }
    XDeleteProperty(d, probe, extents);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = probe;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), 0, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(d);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        XEvent event;
        while (XCheckTypedWindowEvent(d, probe, PropertyNotify, &event)) {
            if (event.xproperty.atom == extents && event.xproperty.state == PropertyNewValue)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The X server gives the window's keys to it (not to a window of the window
// manager, nor to another of the program).
bool hasXKeyboard(QWidget *window)
{
    Display *d = xDisplay();
    if (!d)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus != 0 && focus == Window(window->internalWinId());
}

} // namespace

bool WaitExposedAndActive(QWidget *window, int timeoutMs)
{
    activations();
    return WaitFor(
        [window] {
            QWindow *handle = window->windowHandle();
            return handle && handle->isExposed() && window->isActiveWindow() && windowManagerCaughtUp(1000)
                   && hasXKeyboard(window) && window->isActiveWindow();
        },
        timeoutMs);
}

QRect FrameOnScreen(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return window->frameGeometry();
    const QMargins margins = handle->frameMargins();
    return window->geometry().marginsAdded(margins);
}

bool WaitPlacementSettled(QWidget *window, int timeoutMs)
{
    QRect before = FrameOnScreen(window);
    return WaitFor(
        [window, &before] {
            if (!windowManagerCaughtUp(1000))
                return false;
            // Its answers (and what the program does on them) arrive.
            for (int i = 0; i < 6; ++i)
                QApplication::processEvents();
            const QRect now = FrameOnScreen(window);
            const bool same = now == before;
            before = now;
            return same;
        },
        timeoutMs);
}

bool ShowAndActivate(QWidget *window, int timeoutMs)
{
    activations();
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    return WaitExposedAndActive(window, timeoutMs);
}

bool SaveScreenPicture(QWidget *window, const QString &name)
{
    QString folder = qEnvironmentVariable("NURIBIT_TEST_BIN") + QStringLiteral("/tests/screens/") + ScreenSizeName();
    if (!qEnvironmentVariableIsEmpty("NURIBIT_FONT_DPI"))
        folder += QStringLiteral("-font") + qEnvironmentVariable("NURIBIT_FONT_DPI");
    if (!QDir().mkpath(folder))
        return false;
    const QRect frame = FrameOnScreen(window);
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return !shot.isNull() && shot.save(folder + u'/' + name + QStringLiteral(".png"));
}

namespace RealKeys {

Unlooked::Unlooked()
{
    ++s_unlooked;
}

Unlooked::~Unlooked()
{
    --s_unlooked;
}

bool click(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Backtab)
        return sendKey(XK_Tab, true, modifiers);
    return sendKey(keysymOf(key), false, modifiers);
}

bool clickTwice(Qt::Key key)
{
    Display *d = xDisplay();
    const KeyCode code = keycodeOf(key);
    if (!d || code == 0)
        return false;
    lookFirst();
    KeyPressWatch presses(key);
    for (int i = 0; i < 2; ++i) {
        XTestFakeKeyEvent(d, code, 1, CurrentTime);
        XTestFakeKeyEvent(d, code, 0, CurrentTime);
    }
    XSync(d, 0);
    burstSent(0);
    const bool received = WaitFor([&presses] { return presses.arrived() >= 2; }, 5000);
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
    return received;
}

// What tells that the keys typed ahead have reached the program: the last
// letter's release read from the X server; in a run with the input method,
// which hands on neither releases nor the letters it composes, also the
// last syllable it composes of them handed to a widget (composing or
// committed), or the key itself: one the input method hands back (Enter),
// or any when the focus had gone to a control that takes no text (the keys
// then pass the input method by).
// The last key sent is told by its code and by how often that code was
// sent in all (an Enter typed last shares its code with an Enter typed
// first): it has been read once the X server has given the program as many
// releases of the code, not counting the keys the program sends itself
// again.
struct TypedAhead::Watch : QObject, QAbstractNativeEventFilter {
    unsigned keycode = 0;
    int times = 0;
    int released = 0;
    QString syllable;
    bool sent = false;
    bool handed = false;

    bool read() const { return sent && released >= times; }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::InputMethod && !syllable.isEmpty()) {
            const auto *im = static_cast<QInputMethodEvent *>(e);
            if (im->preeditString().endsWith(syllable) || im->commitString().endsWith(syllable))
                handed = true;
        } else if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWidgetType()
                   && static_cast<QKeyEvent *>(e)->nativeScanCode() == keycode && read()) {
            handed = true;
        }
        return false;
    }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (event->response_type == XCB_KEY_RELEASE
            && reinterpret_cast<const xcb_key_release_event_t *>(event)->detail == keycode)
            ++released;
        return false;
    }
};

// A chord as the X server is to get it: its key, the modifiers held
// around it, and how long the server holds it back.
struct Pressed {
    KeyCode code;
    QList<KeyCode> held;
    unsigned long delay;
};

// The chords as their keys on this keyboard; false when one has none.
static bool pressedOf(Display *d, const QList<Chord> &keys, QList<Pressed> *pressed)
{
    for (const Chord &chord : keys) {
        Pressed p{keycodeOf(chord.key), {}, chord.afterMs > 0 ? static_cast<unsigned long>(chord.afterMs) : CurrentTime};
        if (p.code == 0)
            return false;
        if (chord.modifiers.testFlag(Qt::ShiftModifier))
            p.held << XKeysymToKeycode(d, XK_Shift_L);
        if (chord.modifiers.testFlag(Qt::ControlModifier))
            p.held << XKeysymToKeycode(d, XK_Control_L);
        if (chord.modifiers.testFlag(Qt::AltModifier))
            p.held << XKeysymToKeycode(d, XK_Alt_L);
        *pressed << p;
    }
    return true;
}

static void sendPressed(Display *d, const QList<Pressed> &pressed)
{
    for (const Pressed &p : pressed) {
        // The X server holds each key back for its delay (this client
        // alone): the program reads the keys before it meanwhile.
        unsigned long delay = p.delay;
        for (KeyCode m : p.held)
            XTestFakeKeyEvent(d, m, 1, std::exchange(delay, CurrentTime));
        XTestFakeKeyEvent(d, p.code, 1, std::exchange(delay, CurrentTime));
        XTestFakeKeyEvent(d, p.code, 0, CurrentTime);
        for (auto it = p.held.crbegin(); it != p.held.crend(); ++it)
            XTestFakeKeyEvent(d, *it, 0, CurrentTime);
    }
}

TypedAhead::TypedAhead(Qt::Key key, const QString &text, int afterMs, const QString &composed)
    : TypedAhead(QList<Chord>{{key}}, text, afterMs, composed)
{
}

TypedAhead::TypedAhead(const QList<Chord> &keys, const QString &text, int afterMs, const QString &composed)
    : m_watch(new Watch)
{
    m_watch->syllable = composed.right(1);
    Display *d = xDisplay();
    if (!d || keys.isEmpty())
        return;
    lookFirst();
    QList<Pressed> pressed;
    if (!pressedOf(d, keys, &pressed))
        return;
    const KeyCode code = pressed.last().code;
    struct Letter {
        KeyCode code;
        bool shift;
    };
    QList<Letter> letters;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 || u > 0x7e) && u != '\r')
            return;
        const KeySym sym = u == '\r' ? KeySym(XK_Return) : KeySym(u);
        const KeyCode letter = XKeysymToKeycode(d, sym);
        if (letter == 0)
            return;
        letters.append({letter, XkbKeycodeToKeysym(d, letter, 0, 0) != sym});
    }
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    m_watch->keycode = letters.isEmpty() ? code : letters.last().code;
    for (const Pressed &p : pressed)
        m_watch->times += int(p.code == m_watch->keycode);
    for (const Letter &letter : letters)
        m_watch->times += int(letter.code == m_watch->keycode);
    KitApplication::watchFirst(m_watch);
    qApp->installNativeEventFilter(m_watch);

    sendPressed(d, pressed);
    // The X server holds the first letter back for afterMs (this client
    // alone): the program reads the key meanwhile.
    unsigned long delay = afterMs > 0 ? static_cast<unsigned long>(afterMs) : CurrentTime;
    for (const Letter &letter : letters) {
        if (letter.shift)
            XTestFakeKeyEvent(d, shift, 1, std::exchange(delay, CurrentTime));
        XTestFakeKeyEvent(d, letter.code, 1, std::exchange(delay, CurrentTime));
        XTestFakeKeyEvent(d, letter.code, 0, CurrentTime);
        if (letter.shift)
            XTestFakeKeyEvent(d, shift, 0, CurrentTime);
    }
    XFlush(d);
    m_watch->sent = true;
    qint64 lastKeyInMs = qMax(afterMs, 0);
    for (const Chord &chord : keys)
        lastKeyInMs += qMax(chord.afterMs, 0);
    burstSent(lastKeyInMs);
}

unsigned keyCode(Qt::Key key)
{
    return keycodeOf(key);
}

QList<Chord> chordsOf(const QString &text, int everyMs, int firstAfterMs)
{
    QList<Chord> keys;
    for (QChar c : text) {
        Chord chord{Qt::Key_unknown, Qt::NoModifier, keys.isEmpty() ? firstAfterMs : everyMs};
        if (c == u'\r')
            chord.key = Qt::Key_Return;
        else if (c == u' ')
            chord.key = Qt::Key_Space;
        else if (c.isDigit())
            chord.key = Qt::Key(Qt::Key_0 + c.digitValue());
        else if (c >= u'a' && c <= u'z')
            chord.key = Qt::Key(Qt::Key_A + (c.unicode() - u'a'));
        else if (c >= u'A' && c <= u'Z')
            chord = {Qt::Key(Qt::Key_A + (c.unicode() - u'A')), Qt::ShiftModifier, chord.afterMs};
        keys << chord;
    }
    return keys;
}

bool typeTimed(const QList<Chord> &keys)
{
    Display *d = xDisplay();
    if (!d)
        return false;
    QList<Pressed> pressed;
    if (!pressedOf(d, keys, &pressed))
        return false;
    qint64 lastKeyInMs = 0;
    for (const Chord &chord : keys)
        lastKeyInMs += qMax(chord.afterMs, 0);
    sendPressed(d, pressed);
    XFlush(d);
    burstSent(lastKeyInMs);
    return true;
}

qint64 keyboardSinceMs(const QWidget *window)
{
    Activations *seen = activations();
    return seen && window && seen->since.contains(window) ? seen->since[window].elapsed() : -1;
}

bool typeAtPace(const QStringList &lines, int everyMs)
{
    Display *d = xDisplay();
    if (!d)
        return false;
    lookFirst();
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    unsigned long delay = CurrentTime;
    for (const QString &line : lines) {
        for (QChar c : line) {
            const ushort u = c.unicode();
            if ((u < 0x20 || u > 0x7e) && u != '\r')
                return false;
            const KeySym sym = u == '\r' ? KeySym(XK_Return) : KeySym(u);
            const KeyCode letter = XKeysymToKeycode(d, sym);
            if (letter == 0)
                return false;
            const bool shifted = XkbKeycodeToKeysym(d, letter, 0, 0) != sym;
            if (shifted)
                XTestFakeKeyEvent(d, shift, 1, std::exchange(delay, CurrentTime));
            XTestFakeKeyEvent(d, letter, 1, std::exchange(delay, CurrentTime));
            XTestFakeKeyEvent(d, letter, 0, CurrentTime);
            if (shifted)
                XTestFakeKeyEvent(d, shift, 0, CurrentTime);
        }
        delay = static_cast<unsigned long>(everyMs);
    }
    XFlush(d);
    burstSent(qint64(qMax(everyMs, 0)) * qMax<qsizetype>(lines.size() - 1, 0));
    return true;
}

TypedAhead::~TypedAhead()
{
    KitApplication::stopWatching(m_watch);
    qApp->removeNativeEventFilter(m_watch);
    delete m_watch;
}

bool TypedAhead::sent() const
{
    return m_watch->sent;
}

bool TypedAhead::read() const
{
    return m_watch->read();
}

bool TypedAhead::arrived() const
{
    return m_watch->read() && (!s_inputMethodRun || m_watch->handed);
}

bool type(const QString &text)
{
    Display *d = xDisplay();
    if (!d)
        return false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7e)
            return false;
        const KeySym sym = u;  // printable ASCII keysyms are the code points
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (code == 0)
            return false;
        const bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (!sendKey(sym, shift, Qt::NoModifier))
            return false;
    }
    return true;
}

} // namespace RealKeys

namespace RealKeys {
InputMethodHeld::InputMethodHeld()
{
    QFile bus(s_inputMethodBus);
    if (!s_inputMethodRun || !bus.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : bus.readAll().split('\n')) {
        if (line.startsWith("IBUS_DAEMON_PID="))
            m_pid = line.mid(int(std::strlen("IBUS_DAEMON_PID="))).trimmed().toLongLong();
    }
    if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGSTOP) != 0)
        m_pid = 0;
}

InputMethodHeld::~InputMethodHeld()
{
    letGo();
}

void InputMethodHeld::letGo()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGCONT);
    m_pid = 0;
}

bool RestartInputMethod()
{
    if (!s_inputMethodRun)
        return false;
    // The program's connection to the daemon (Qt's ibus module names it so):
    // gone with the old daemon, or made again to the new one under a name of
    // its own there.
    const QString connectionName = QStringLiteral("QIBusProxy");
    const QString before = QDBusConnection(connectionName).baseService();
    QString state = qEnvironmentVariable("NURIBIT_XSERVER_STATE");
    if (state.isEmpty())
        state = QString::fromUtf8(NURIBIT_XSERVER_STATE_DEFAULT);
    QProcess restart;
    restart.start(QString::fromUtf8(NURIBIT_INPUT_METHOD_SCRIPT), {QStringLiteral("restart"), state, sizeName()});
    if (!restart.waitForFinished(30000) || restart.exitStatus() != QProcess::NormalExit || restart.exitCode() != 0) {
        std::fprintf(stderr, "%s", restart.readAllStandardError().constData());
        return false;
    }
    return WaitFor(
        [&] {
            const QDBusConnection connection(connectionName);
            return !connection.isConnected() || connection.baseService() != before;
        },
        10000);
}
}

namespace RealMouse {

bool click(QWidget *widget, QPoint pos)
{
    Display *d = xDisplay();
    if (!d || !widget)
        return false;
    // Done once the release has reached a widget of the program.
    struct ReleaseSeen : QObject {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonRelease)
                seen = true;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    const QPoint global = widget->mapToGlobal(pos);
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(d, 1, 1, CurrentTime);
    XTestFakeButtonEvent(d, 1, 0, CurrentTime);
    XSync(d, 0);
    const bool received = WaitFor([&watch] { return watch.seen; }, 5000);
    qApp->removeEventFilter(&watch);
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
    return received;
}

bool clickBehind(QWidget *widget, QPoint pos, int afterMs)
{
    Display *d = xDisplay();
    if (!d || !widget)
        return false;
    const QPoint global = widget->mapToGlobal(pos);
    // The X server holds the click back for afterMs (this client alone).
    XTestFakeMotionEvent(d, -1, global.x(), global.y(), static_cast<unsigned long>(afterMs));
    XTestFakeButtonEvent(d, 1, 1, CurrentTime);
    XTestFakeButtonEvent(d, 1, 0, CurrentTime);
    XFlush(d);
    return true;
}

} // namespace RealMouse
