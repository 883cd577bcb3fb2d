#include "tests/testkit/ModalHelper.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// How long a window may take to become active before the action runs anyway,
// and how long a window nobody armed for may stay open over a waiting caller.
constexpr int kActivateWithinMs = 2000;
constexpr int kUnarmedGraceMs = 3000;

std::string describe(QWidget *w)
{
    return std::string(w->metaObject()->className()) + " \"" + w->objectName().toStdString() + "\" (\""
        + w->windowTitle().toStdString() + "\")";
}

void dismiss(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    if (w->isVisible())
        w->close();
}

// One armed action, from arming until its window has closed.
struct Watch
{
    enum class Phase { Waiting, Activating, Watching };

    std::function<void(QWidget *)> action;
    QPointer<QWidget> before;  // the modal window already open when armed
    QPointer<QWidget> modal;   // the window the action is for
    QDeadlineTimer deadline;
    int closeWithinMs = 0;
    Phase phase = Phase::Waiting;
    bool hidden = false;       // the window was hidden since the action began
    QTimer *timer = nullptr;
    QObject *hideNoter = nullptr;
};

// Notes that a window was hidden, even when it is shown again (a dialog run
// twice) before the next look.
class HideNoter : public QObject
{
public:
    HideNoter(QObject *parent, bool *hidden)
        : QObject(parent)
        , m_hidden(hidden)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            *m_hidden = true;
        return false;
    }

private:
    bool *m_hidden;
};

std::vector<std::shared_ptr<Watch>> &watches()
{
    static std::vector<std::shared_ptr<Watch>> all;
    return all;
}

void finish(const std::shared_ptr<Watch> &watch)
{
    delete watch->hideNoter;
    watch->hideNoter = nullptr;
    if (watch->timer) {
        watch->timer->stop();
        watch->timer->deleteLater();
        watch->timer = nullptr;
    }
    auto &all = watches();
    std::erase(all, watch);
}

// Whether some armed action, or one acting now, answers for this window.
bool answeredFor(QWidget *modal)
{
    for (const auto &watch : watches()) {
        if (watch->phase == Watch::Phase::Waiting ? modal != watch->before : modal == watch->modal)
            return true;
    }
    return false;
}

void step(const std::shared_ptr<Watch> &watch)
{
    switch (watch->phase) {
    case Watch::Phase::Waiting: {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != watch->before && modal->isVisible()) {
            watch->modal = modal;
            watch->phase = Watch::Phase::Activating;
            watch->deadline.setRemainingTime(kActivateWithinMs);
            step(watch);
        } else if (watch->deadline.hasExpired()) {
            ADD_FAILURE() << "no modal window appeared";
            finish(watch);
        }
        return;
    }
    case Watch::Phase::Activating: {
        QWidget *modal = watch->modal;
        // Keys typed before the window is active go to the window that had
        // the focus before it.
        if (modal && modal->isVisible() && !modal->isActiveWindow() && !watch->deadline.hasExpired())
            return;
        watch->timer->stop();
        watch->phase = Watch::Phase::Watching;
        watch->deadline.setRemainingTime(watch->closeWithinMs);
        if (modal) {
            watch->hideNoter = new HideNoter(watch->timer, &watch->hidden);
            modal->installEventFilter(watch->hideNoter);
            watch->action(modal);
        }
        if (watch->timer)
            watch->timer->start(50);
        return;
    }
    case Watch::Phase::Watching: {
        QWidget *modal = watch->modal;
        if (!modal || !modal->isVisible() || watch->hidden) {
            finish(watch);
        } else if (watch->deadline.hasExpired() && QApplication::activeModalWidget() == modal) {
            // A window opened over it answers for itself; this one only when
            // it is on top again.
            ADD_FAILURE() << "modal window " << describe(modal) << " still open " << watch->closeWithinMs
                          << " ms after its action ran; rejected";
            finish(watch);
            dismiss(modal);
        }
        return;
    }
    }
}

// Fails and rejects a modal window that nobody armed an action for while a
// caller waits in its event loop.
class UnarmedModalGuard : public QObject
{
public:
    UnarmedModalGuard()
        : QObject(qApp)
    {
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &UnarmedModalGuard::check);
        m_timer.start();
    }

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // At loop level 0 the test's own code runs, and it drives the window
        // it showed; only a caller blocked in an event loop can hang.
        if (!modal || !modal->isVisible() || QThread::currentThread()->loopLevel() == 0 || answeredFor(modal)) {
            m_seen = nullptr;
            return;
        }
        if (m_seen != modal) {
            m_seen = modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < kUnarmedGraceMs)
            return;
        ADD_FAILURE() << "modal window " << describe(modal) << " opened with no action armed for it; rejected";
        m_seen = nullptr;
        dismiss(modal);
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

// At the end of each test: an action armed for a window that never opened
// fails that test, and no watch runs on into the next test.
class ModalTestEnd : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        const auto left = watches();
        for (const auto &watch : left) {
            if (watch->phase == Watch::Phase::Waiting)
                ADD_FAILURE() << "an action was armed for a modal window that never opened";
            finish(watch);
        }
    }
};

}

void OnNextModal(std::function<void(QWidget *)> action, int timeoutMs, int closeWithinMs)
{
    auto watch = std::make_shared<Watch>();
    watch->action = std::move(action);
    watch->before = QApplication::activeModalWidget();
    watch->deadline.setRemainingTime(timeoutMs);
    watch->closeWithinMs = closeWithinMs;
    watch->timer = new QTimer(qApp);
    watch->timer->setInterval(10);
    QObject::connect(watch->timer, &QTimer::timeout, watch->timer, [weak = std::weak_ptr<Watch>(watch)] {
        if (auto watch = weak.lock())
            step(watch);
    });
    watches().push_back(watch);
    watch->timer->start();
}

QWidget *KeyTarget(QWidget *modal)
{
    QWidget *focus = modal->focusWidget();
    return focus && modal->isAncestorOf(focus) ? focus : modal;
}

void InstallModalGuard()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    new UnarmedModalGuard;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalTestEnd);
}

bool WaitFor(const std::function<bool()> &predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void SaveNextDialogNotingFocusedText(QString *shown)
{
    OnNextModal([shown](QWidget *dialog) {
        auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << "the cursor is in the name";
        *shown = box->text();
        QTest::keyClick(KeyTarget(dialog), Qt::Key_F2);
    });
}
