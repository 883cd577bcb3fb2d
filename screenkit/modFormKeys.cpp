#include "screenkit/modFormKeys.h"

#include "screenkit/WindowContracts.h"
#include "screenkit/modFormIni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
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

void CenterForm(QWidget *window, bool takeMainIcon)
{
    if (!window)
        return;
    if (takeMainIcon)
        window->setWindowIcon(MainWindowIcon());
    if (window->property(kKeepPlacement).toBool() || hasSavedPlacement(window))
        return;
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int width = window->frameGeometry().width();
    // A window wider than the screen keeps its left edge on it.
    const int left = area.x() + qMax(0, (area.width() - width) / 2);
    window->move(left, area.y());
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
