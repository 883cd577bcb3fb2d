#include "screenkit/modFormKeys.h"

#include "screenkit/WindowContracts.h"
#include "screenkit/WindowFrame.h"
#include "screenkit/modFormIni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<QIcon> s_mainIcon;

bool readsAsNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// The window's settings file holds a placement that its LoadFormIni will
// apply.
bool hasSavedPlacement(const QWidget *window)
{
    const QString name = window->objectName();
    if (name.isEmpty())
        return false;
    const QString section = u"FormPosition"_s;
    return readsAsNumber(ReadFormIni(name, section, u"Left"_s, QString()))
           && readsAsNumber(ReadFormIni(name, section, u"Top"_s, QString()));
}

}

bool DoFormFuncKey(QWidget *window, int key, int kind, bool hasFindBox)
{
    if (key < Qt::Key_F2 || key > Qt::Key_F7)
        return false;
    auto *list = dynamic_cast<IListWindow *>(window);
    switch (key) {
    case Qt::Key_F2:
        if (list)
            list->ActionAdd();
        break;
    case Qt::Key_F3:
        if (list)
            list->ActionEdit();
        break;
    case Qt::Key_F4:
        if (list)
            list->ActionDelete();
        break;
    case Qt::Key_F5:
        if (list)
            list->RefreshSheet();
        break;
    case Qt::Key_F6:
        if (hasFindBox) {
            if (auto *find = dynamic_cast<IFindBox *>(window)) {
                if (QWidget *box = find->TxtFind())
                    box->setFocus(Qt::ShortcutFocusReason);
            }
        }
        break;
    case Qt::Key_F7:
        if (kind == formList && hasFindBox) {
            if (auto *next = dynamic_cast<INextFind *>(window))
                next->ActionNextFind();
        }
        break;
    default:
        break;
    }
    return true;
}

void SetKeepPlacement(QWidget *window, bool keep)
{
    if (window)
        window->setProperty(kKeepPlacement, keep);
}

void SetMainWindowIcon(const QIcon &icon)
{
    s_mainIcon = icon;
}

QIcon MainWindowIcon()
{
    return s_mainIcon ? *s_mainIcon : QApplication::windowIcon();
}

namespace {

QScreen *screenOf(const QWidget *window)
{
    QScreen *screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// What a window manager's border may add on each side of a window beyond
// the frame of another window (a maximised one has none).
constexpr int kFrameBorderAllowance = 4;

bool ownFrameKnown(const QWidget *window)
{
    return !WindowFrameMargins(window).isNull();
}

// The window manager's frame around a window: known once the window has
// been framed; before that, the frame of another shown window of the program.
QMargins frameMarginsOf(const QWidget *window)
{
    if (ownFrameKnown(window))
        return WindowFrameMargins(window);
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && ownFrameKnown(other))
            return WindowFrameMargins(other);
    }
    return {};
}

// Puts the window's frame, title bar included, at point. A window not yet
// made is moved by its frame; a made one by its inside, the frame's margins
// allowed for: its own once it is framed, until then another window's (the
// frame it will get), so that its title bar does not lie above point. Never
// by QWidget::move, which goes by the margins Qt last heard of with a move or
// resize: a window framed since would have its inside put at point.
void moveFrameTo(QWidget *window, QPoint point)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->move(point);
        return;
    }
    const QMargins frame = frameMarginsOf(window);
    window->setGeometry(QRect(point + QPoint(frame.left(), frame.top()), window->size()));
}

void placeAtTopCentre(QWidget *window)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int width = WindowFrameGeometry(window).width();
    // A window wider than the screen keeps its left edge on it.
    const int left = area.x() + qMax(0, (area.width() - width) / 2);
    moveFrameTo(window, QPoint(left, area.y()));
}

// Runs once, when the window is first shown with its final size: a window
// centred before it took that size is centred again, and a window that would
// reach past the free area of its screen (beside the task bar) is made to
// fit in it, smaller if need be, so that no button or close box lies out of
// reach.
class FirstShowPlacement : public QObject
{
public:
    FirstShowPlacement(QWidget *window, bool centred)
        : QObject(window), m_centred(centred), m_sizeWhenCentred(window->size())
    {
        window->installEventFilter(this);
    }

    void centredAgain(const QSize &size)
    {
        m_centred = true;
        m_sizeWhenCentred = size;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        const bool free = isFree(window);
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            if (free) {
                if (m_centred && window->size() != m_sizeWhenCentred)
                    placeAtTopCentre(window);
                FitWindowOnScreen(window);
                if (auto *baseline = dynamic_cast<IPlacementBaseline *>(window))
                    baseline->placementSettled();
            }
        } else if (event->type() == QEvent::Paint && m_shown && !m_painted) {
            // Painted, the window has its frame from the window manager: a
            // place asked for before it had one may have put the frame past
            // the edge (the title bar above the screen).
            m_painted = true;
            if (free)
                fitLater(window);
            // The window manager may still carry out a place asked for
            // before the frame was known (at a larger desktop font, a window
            // as tall as the free area): for a moment after, a move that
            // leaves the frame outside is undone, and at its end the window
            // is fitted once more, as its frame then lies (a frame put round
            // it late moves no inside, so no move tells of it). A size the
            // program sets itself meanwhile is its own to choose.
            QTimer::singleShot(kSettleMs, this, [this, window] {
                window->removeEventFilter(this);
                if (window->isVisible() && isFree(window))
                    fitLater(window);
                deleteLater();
            });
        } else if (m_painted && free && event->type() == QEvent::Move) {
            QScreen *screen = screenOf(window);
            if (screen && !screen->availableGeometry().contains(WindowFrameGeometry(window)))
                fitLater(window);
        }
        return false;
    }

private:
    static constexpr int kSettleMs = 1500;

    // Neither maximised, full screen nor minimised: a window the program places.
    static bool isFree(const QWidget *window)
    {
        return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }

    static void fitLater(QWidget *window)
    {
        QTimer::singleShot(0, window, [window] {
            FitWindowOnScreen(window);
            if (auto *baseline = dynamic_cast<IPlacementBaseline *>(window))
                baseline->placementSettled();
        });
    }

    bool m_centred;
    bool m_shown = false;
    bool m_painted = false;
    QSize m_sizeWhenCentred;
};

void fitOnFirstShow(QWidget *window, bool centred)
{
    for (QObject *child : window->children()) {
        if (auto *pending = dynamic_cast<FirstShowPlacement *>(child)) {
            if (centred)
                pending->centredAgain(window->size());
            return;
        }
    }
    if (!window->isVisible())
        new FirstShowPlacement(window, centred);
}

} // namespace

void FitWindowOnScreen(QWidget *window)
{
    QScreen *screen = screenOf(window);
    if (!window || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMarginsOf(window);
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // Before its own frame is known the window's frame is another's (a
    // maximised main window's has no borders): sized with room for borders
    // of its own, it fits once the window manager frames it, and is never
    // moved past the edge by it.
    const QMargins room = ownFrameKnown(window) ? frame
                                                : frame + QMargins(kFrameBorderAllowance, kFrameBorderAllowance,
                                                                   kFrameBorderAllowance, kFrameBorderAllowance);
    // A minimum gives way to the screen as far as the window's content
    // allows: a fixed size or a minimum set larger than its layout needs
    // shrinks to the free area (the layout takes the rest: a grid shows
    // fewer rows); what the layout itself needs stays.
    QSize least = window->minimumSize();
    if (QLayout *layout = window->layout())
        least = least.boundedTo(layout->totalMinimumSize());
    QSize size = window->size();
    size.setWidth(qMax(least.width(), qMin(size.width(), area.width() - room.left() - room.right())));
    size.setHeight(qMax(least.height(), qMin(size.height(), area.height() - room.top() - room.bottom())));
    if (size.width() < window->minimumWidth() || size.height() < window->minimumHeight())
        window->setMinimumSize(window->minimumSize().boundedTo(size));
    if (size != window->size())
        window->resize(size);
    const QRect outer = window->isVisible() && ownFrameKnown(window)
        ? WindowFrameGeometry(window)
        : QRect(window->pos(), QSize(size.width() + frameWidth, size.height() + frameHeight));
    const int left = qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width()));
    const int top = qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height()));
    if (QPoint(left, top) != outer.topLeft())
        moveFrameTo(window, QPoint(left, top));
}

void CenterForm(QWidget *window, bool takeMainIcon)
{
    if (!window)
        return;
    if (takeMainIcon)
        window->setWindowIcon(MainWindowIcon());
    const bool centred = !window->property(kKeepPlacement).toBool() && !hasSavedPlacement(window);
    if (centred)
        placeAtTopCentre(window);
    fitOnFirstShow(window, centred);
}

QString KeyHelpText(int kind, bool flag)
{
    switch (kind) {
    case formList:
        return u"[수정:더블클릭,Enter] [새로고침:F5] [검색:F6] [다음찾기:F7]"_s;
    case formEdit:
        return u"[닫기:ESC]"_s;
    case formPicker:
        return flag ? u"[추가:F2][수정:F3][삭제:F4]"_s
                    : u"[선택: 더블클릭,Enter] [수정:F3] [삭제:F4] [검색:F6]"_s;
    default:
        return QString();
    }
}

void SetKeyHelp(QLabel *panel, int kind, bool flag)
{
    if (!panel)
        return;
    QPalette pal = panel->palette();
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::WindowText, QColor(0, 128, 0));
        pal.setColor(group, QPalette::Window, face);
    }
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setIndent(4);
    const QString text = KeyHelpText(kind, flag);
    if (!text.isNull())
        panel->setText(text);
}

namespace {

// Sees every key of the program before the control it is for: a grid or a
// date box that takes Esc for itself (and so wins over a shortcut) does not
// keep it from the window's cancel button.
class CancelKey : public QObject
{
public:
    CancelKey(QWidget *window, QAbstractButton *button)
        : QObject(window), m_window(window), m_button(button)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window || !m_button || !m_button->isEnabled())
            return false;
        m_button->click();
        return true;
    }

private:
    QWidget *m_window;
    QPointer<QAbstractButton> m_button;
};

}

void SetCancelButton(QWidget *window, QAbstractButton *button)
{
    new CancelKey(window, button);
}
