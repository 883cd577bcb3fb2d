#pragma once

// The screen tests: windows on a real X display (a virtual frame buffer with
// a window manager, started by tests/screen/xserver.sh as the CTest set-up),
// so that geometry, focus and painting are the real ones, and keys come
// through the X server as a user's do.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

// Chooses the display of a screen test program before the application is
// made: the X server of the size NURIBIT_SCREEN names ("small", the default,
// or "large"), with the xcb platform. Listing the tests needs no display.
// False, with the reason on stderr, when that server is not running.
bool UseRealDisplay(int argc, char **argv);

// The size name this run is on ("small" or "large") and its screen size.
QString ScreenSizeName();
QSize ScreenSizeOfRun();

// Shows the window if needed, asks the window manager to activate it, and
// waits until it is exposed on the screen and active, as a user sees it
// after clicking it. False when it did not become so.
bool ShowAndActivate(QWidget *window, int timeoutMs = 5000);
// Waits (without doing anything) until the window is exposed and active: a
// window the program opened and activated itself. Active means what a key
// typed next needs: the program has made it its active window, the window
// manager has caught up with the windows opened and closed before, and the
// X server gives the keyboard to it.
bool WaitExposedAndActive(QWidget *window, int timeoutMs = 5000);

// The window's frame, title bar included, where the window system has it
// now: its inside with the frame's margins as the window manager reports
// them at this moment. QWidget::frameGeometry keeps the margins Qt read when
// it last heard of a move or resize of the window, so a window framed (or
// reframed) since shows there its inside, or a frame of 1x1, wherever its
// title bar really lies. The tests' own reading, apart from the program's
// placement rule (screenkit/WindowFrame.h) that they check.
QRect FrameOnScreen(const QWidget *window);

// Waits until the window's place has settled: the window manager has
// carried out what the program asked of it until now and the program has
// nothing more to change (the frame on the screen is the same after another
// round trip through the window manager). False when it did not settle
// within the time.
bool WaitPlacementSettled(QWidget *window, int timeoutMs = 5000);

// Whether the window manager stacks the first window (its frame) above the
// second, as the X server tells the order of the screen's top windows.
bool StackedAbove(const QWidget *upper, const QWidget *lower);
// The same for a window of another program (its X window, as
// WindowsOfProcess gives it) above one of this program.
bool StackedAbove(unsigned long upper, const QWidget *lower);

// The windows another program (the process pid) has given the window
// manager, each with its title, bottom of the stacking order first.
struct OtherWindow {
    unsigned long id = 0;
    QString title;
};
QList<OtherWindow> WindowsOfProcess(qint64 pid);

// Saves what the screen shows of the window and its frame as
// <build>/tests/screens/<size>/<name>.png, for a person to look at; false
// when the picture could not be taken or written.
bool SaveScreenPicture(QWidget *window, const QString &name);

// Keys through the X server (XTest), so they reach whichever window has the
// keyboard focus of the display, as a user's keys do. Each call waits until
// the program has received the key's release (or, for a key that closes its
// window, its press, the release having gone elsewhere); false when it never
// did (no window of the program has the focus).
//
// A key is sent as a user who has looked at the screen sends it: once the
// window with the keyboard has had it a while since it was shown, and once
// a pause has passed since keys the test typed ahead, at a pace or timed,
// so that the key begins a run of typing of its own, begun once the window
// could be read - each a little longer than the program's kReadingMs
// (screenkit/keys/KeysAhead.h: a key of a run of typing that began before
// a window could be read acts on nothing in it). The keys behind the first
// one of a TypedAhead or typeAtPace go as they are timed; typeTimed sends
// every key as it is timed, the first one too, so that a test reaches the
// rule's edge.
namespace RealKeys {
// While it lives, keys go at once, as typed by a user who has not looked.
class Unlooked
{
public:
    Unlooked();
    ~Unlooked();
    Unlooked(const Unlooked &) = delete;
    Unlooked &operator=(const Unlooked &) = delete;
};

bool click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The key pressed twice as fast as a keyboard sends (both presses and both
// releases sent at once, within the same millisecond): a user's hurried
// double press. Waits until both presses have reached the program (see
// KeyPressWatch); false when they did not.
bool clickTwice(Qt::Key key);
// Types Latin letters, digits, space and the usual punctuation of a US
// keyboard, one key at a time. Under an input method in Hangul mode the
// letters are its 2-beolsik keys ("rlaalswl" composes 김민지).
bool type(const QString &text);
// A key with the modifiers held down for it, pressed afterMs after the key
// before it (0: at once).
struct Chord {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int afterMs = 0;
};

// The key pressed and released, then the text (as for type, "\r" Enter)
// typed afterMs after it, its letters as fast as the X server takes them: a
// user typing on straight after a key that opens a window. All is sent at
// once when it is made; the program reads the keys as it goes on (from the
// event loop, also from a window the key opened). composed is what an input
// method in Hangul mode makes of the text (이수진 of "dltnwls"; empty when it
// ends with a key the input method hands back, such as Enter). With no text,
// the key alone, its arrival as a letter's.
class TypedAhead
{
public:
    TypedAhead(Qt::Key key, const QString &text, int afterMs, const QString &composed);
    // Several keys one after another (Alt+S, then 1 for the menu's item),
    // then the text afterMs after the last of them.
    TypedAhead(const QList<Chord> &keys, const QString &text, int afterMs, const QString &composed);
    ~TypedAhead();
    TypedAhead(const TypedAhead &) = delete;
    TypedAhead &operator=(const TypedAhead &) = delete;

    // Whether every key could be sent.
    bool sent() const;
    // Whether the last letter has reached the program: read from the X
    // server and, through an input method, handed to a widget (itself, or
    // the last syllable composed of it).
    bool arrived() const;
    // Whether the X server has given the last letter to the program at all
    // (to none of its windows while the keyboard focus is in none: a
    // window closed before the next one has it).
    bool read() const;

private:
    struct Watch;
    Watch *m_watch;
};
}

namespace RealKeys {
// Lines typed at a pace, as a user types on: each text (as for type, "\r"
// Enter) typed everyMs after the one before (the first at once), its
// letters as fast as the X server takes them. All is sent at once (the X
// server holds each line back, for this client alone): the program reads
// the keys as it goes on, from whatever window has the keyboard. False
// when a key could not be sent.
bool typeAtPace(const QStringList &lines, int everyMs);
// The X server's code of the key (what its key events carry); 0 when
// there is none.
unsigned keyCode(Qt::Key key);
// Keys timed by the X server: each key (its modifiers held down for it)
// pressed afterMs after the key before it, the first afterMs after the
// call, all sent at once (the X server holds each back, for this client
// alone) and not waited for, without a look first: the program reads the
// keys as it goes on. False when a key could not be sent.
bool typeTimed(const QList<Chord> &keys);
// The keys of a text (as for type, "\r" Enter): the first firstAfterMs
// after what comes before it, each next everyMs after the one before.
QList<Chord> chordsOf(const QString &text, int everyMs, int firstAfterMs = 0);
// How long the window has had the keyboard since it was last shown (since
// its first moment with it, as the program was told); -1 when it has not
// had it.
qint64 keyboardSinceMs(const QWidget *window);
}

// Counts the presses of one key that reach the program while it lives. A
// press has reached the program once it is handed to one of its widgets
// (through an input method, once it has come back from it; seen before the
// program's own rules drop it or send it on to a dialog, which counts a key
// sent on twice - never a function key, which is only dropped), or, in a run
// without an input method, once the program has read it from the X server
// (a window a modal window blocks gets no key: Qt drops it unseen). Presses
// that come one after another, each done before the next, at the same
// widget may be taken for one: it counts a double press whose first press
// opened a window.
namespace RealKeys {
// Holds the input method of an input-method run while it lives: its daemon
// stopped, so that what the program asks of it meanwhile (to drop its
// composition when the focus moves, a key) is answered only once it is let
// go, as a busy input method answers late. held() is false outside such a
// run or when the daemon could not be stopped.
class InputMethodHeld
{
public:
    InputMethodHeld();
    ~InputMethodHeld();
    InputMethodHeld(const InputMethodHeld &) = delete;
    InputMethodHeld &operator=(const InputMethodHeld &) = delete;

    bool held() const { return m_pid > 0; }
    void letGo();

private:
    qint64 m_pid = 0;
};

// Restarts the input method of an input-method run while the program is
// connected to it, as a user does with `ibus-daemon -dr` (a new daemon on
// the same session, tests/screen/inputmethod.sh restart), and waits until
// the program has seen its daemon go (Qt's ibus module then connects to the
// new one or, as it may, to none). False outside such a run, or when the
// daemon did not come back or the program did not notice.
bool RestartInputMethod();
}

class KeyPressWatch
{
public:
    explicit KeyPressWatch(Qt::Key key);
    ~KeyPressWatch();
    KeyPressWatch(const KeyPressWatch &) = delete;
    KeyPressWatch &operator=(const KeyPressWatch &) = delete;

    int arrived() const;
    // Of the presses handed to a widget, those that came back from the
    // input method (sent by it, not by the X server).
    int throughInputMethod() const;

private:
    struct Watch;
    Watch *m_watch;
};

// Whether this run types through an input method (see the end of this file).
bool InputMethodRun();

// The left mouse button clicked through the X server at a point of the
// widget; waits until the program has received the release.
namespace RealMouse {
bool click(QWidget *widget, QPoint pos);
// The same click made afterMs after what was sent before (the lines
// typeAtPace or TypedAhead sent, whose keys the X server may still hold
// back), and not waited for: the user clicks once the keys are typed, the
// program reads the click after them, as it goes on. False when it could
// not be sent.
bool clickBehind(QWidget *widget, QPoint pos, int afterMs);
}

// The screen tests that type through an input method (the suite
// HangulTyping and the instantiations named InputMethod/, run with a filter
// that names them, or any with NURIBIT_INPUT_METHOD=ibus):
// UseRealDisplay then connects the program to the ibus of its X server
// (tests/screen/inputmethod.sh), in Hangul mode, and fails when there is
// none.
