/*
 * Keeps a pre-edit syllable in the widget it was composed in, using one application-wide event
 * filter. The filter records the latest pre-edit string and its widget. On a mouse press or
 * double-click it sends that text to the same widget as a commit, then resets the input method.
 * For up to three seconds it then swallows one identical commit that comes with no pre-edit and no
 * replacement. Any other composing or committed text cancels that pending drop.
 */
#include "screenkit/InputMethodGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>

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
            // Returns false so the click still reaches its target after the commit.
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
        // The filter's own forced commit passes untouched, so it is neither recorded as pre-edit
        // nor compared with a late copy.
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
        // An empty pre-edit clears m_preedit, so a later click commits nothing.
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

} // namespace

void InstallInputMethodGuard()
{
    // Being static, repeated calls install at most one guard at a time.
    static QPointer<InputMethodGuard> guard;
    if (guard || !qApp)
        return;
    guard = new InputMethodGuard(qApp);
    qApp->installEventFilter(guard);
}
