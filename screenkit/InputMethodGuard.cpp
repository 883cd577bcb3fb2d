#include "screenkit/InputMethodGuard.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class InputMethodGuard : public QObject
{
public:
    explicit InputMethodGuard(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod:
            return inputMethod(watched, static_cast<QInputMethodEvent *>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            commitComposition();
            return false;
        default:
            return false;
        }
    }

private:
    // How long the input method may take to send the dropped syllable again.
    static constexpr int kLateCopyMs = 3000;

    bool inputMethod(QObject *watched, QInputMethodEvent *event)
    {
        if (m_committing)
            return false;
        const QString preedit = event->preeditString();
        const QString commit = event->commitString();
        if (!m_lateCopy.isEmpty()) {
            if (preedit.isEmpty() && commit == m_lateCopy && event->replacementLength() == 0
                && m_sinceCommit.elapsed() < kLateCopyMs) {
                m_lateCopy.clear();
                return true;
            }
            // Typing goes on: whatever comes now is the user's.
            if (!preedit.isEmpty() || !commit.isEmpty())
                m_lateCopy.clear();
        }
        m_composer = watched;
        m_preedit = preedit;
        return false;
    }

    void commitComposition()
    {
        if (m_preedit.isEmpty() || !m_composer)
            return;
        const QString text = m_preedit;
        m_preedit.clear();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        m_committing = true;
        QCoreApplication::sendEvent(m_composer, &commit);
        m_committing = false;
        // The input method drops its composition; what it sends of it
        // afterwards is the copy the box already holds.
        QGuiApplication::inputMethod()->reset();
        m_lateCopy = text;
        m_sinceCommit.start();
    }

    QPointer<QObject> m_composer;
    QString m_preedit;
    QString m_lateCopy;
    QElapsedTimer m_sinceCommit;
    bool m_committing = false;
};

// The keys read from the display and the keys delivered to the program's
// widgets, counted by their releases: an input method hands a key's
// release back (a Hangul engine uses only the presses) once it has
// answered the key - and, answering in order, every key before it, their
// syllables already sent to the box they were typed in. (Keys typed at
// machine speed share their X time: they are told apart by counting.)
class ClickBehindTyping : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit ClickBehindTyping(QObject *parent) : QObject(parent)
    {
        m_longest.setSingleShot(true);
        m_longest.setInterval(kLongestWaitMs);
        connect(&m_longest, &QTimer::timeout, this, [this] { deliverHeld(); });
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // A key the program's own key rules read again (sent to itself)
        // was counted when it was first read.
        if ((event->response_type & 0x7f) != XCB_KEY_RELEASE || (event->response_type & 0x80))
            return false;
        ++m_read;
        m_readAt.start();
        return false;
    }

    bool take(QObject *receiver, QEvent *event)
    {
        if (m_delivering || !receiver->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (static_cast<const QKeyEvent *>(event)->nativeScanCode() == 0 || !event->spontaneous())
                return false;
            m_delivered = std::min(m_delivered + 1, m_read);
            if (!m_held.empty() && m_delivered >= m_waitFor)
                QTimer::singleShot(0, this, [this] { deliverHeld(); });
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        if (m_held.empty()) {
            // Only a click of the user's, while keys read before it are
            // still with the input method, and not long after them.
            if (event->type() == QEvent::MouseButtonRelease || !event->spontaneous() || m_delivered >= m_read
                || !m_readAt.isValid() || m_readAt.elapsed() > kLongestWaitMs)
                return false;
            m_waitFor = m_read;
            m_longest.start();
        }
        m_held.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    // How long a click waits for the input method at the most.
    static constexpr int kLongestWaitMs = 1000;

    void deliverHeld()
    {
        m_longest.stop();
        // What did not come back in that time is not waited for again.
        m_delivered = m_read;
        std::vector<Held> held;
        held.swap(m_held);
        const QScopedValueRollback delivering(m_delivering, true);
        for (Held &h : held) {
            if (h.receiver)
                QCoreApplication::instance()->notify(h.receiver, h.event.get());
        }
    }

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    quint64 m_read = 0;         // key releases read from the display
    QElapsedTimer m_readAt;     // since the last of them
    quint64 m_delivered = 0;    // key releases delivered to a widget
    quint64 m_waitFor = 0;      // the releases read before the click held
    std::vector<Held> m_held;   // the click's events, in order
    QTimer m_longest;
    bool m_delivering = false;
};

QPointer<ClickBehindTyping> s_clickHold;

} // namespace

void InstallInputMethodGuard()
{
    static QPointer<InputMethodGuard> guard;
    if (guard || !qApp)
        return;
    guard = new InputMethodGuard(qApp);
    qApp->installEventFilter(guard);
    s_clickHold = new ClickBehindTyping(qApp);
    qApp->installNativeEventFilter(s_clickHold);
}

bool HoldClickBehindTyping(QObject *receiver, QEvent *event)
{
    return s_clickHold && s_clickHold->take(receiver, event);
}
