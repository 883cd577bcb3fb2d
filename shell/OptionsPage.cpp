/*
 * Implements the shared base of the options pages: each group's write and mark, the loading flag
 * that keeps code-made changes from marking, and the static builders for captions, option buttons
 * and group frames. loadValues sets m_loading around the page's load(), so mark() and the handlers
 * made by onChosen ignore what loading changes. The dialog then asks isMarked, calls save for each
 * group, and calls clearMark after a write that landed. groupFrame builds a fixed layout, with the
 * caption row as item 0 and the grid as item 1, and addBesideCaption and groupRows find these
 * parts by position.
 */
#include "shell/OptionsPage.h"

#include "records/modOption.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"
#include "shell/modOptions.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

OptionsPage::OptionsPage(int index, int groupCount, QWidget *parent)
    : QFrame(parent), m_index(index), m_groups(size_t(groupCount))
{
    setObjectName(u"fraTabRound"_s + QString::number(index));
}

OptionsPage::~OptionsPage() = default;

void OptionsPage::loadValues()
{
    // The flag is set before load() so that signals fired while boxes are filled reach mark() and
    // return early; without it every load would mark the groups it fills.
    m_loading = true;
    load();
    // Any mark left over, including one kept by a failed save, is dropped, since the inputs now
    // show the stored values again.
    for (Group &group : m_groups)
        group.marked = false;
    // The flag starts true, so changes made before the first loadValues mark nothing either.
    m_loading = false;
}

bool OptionsPage::check()
{
    // The base accepts everything; a page whose inputs must agree with each other overrides this.
    return true;
}

bool OptionsPage::save(int group)
{
    // A group number out of range, or one that defineGroup never gave a write, counts as a failed
    // save, so its mark is kept.
    if (group < 0 || size_t(group) >= m_groups.size() || !m_groups[size_t(group)].save)
        return false;
    return m_groups[size_t(group)].save();
}

bool OptionsPage::isMarked(int group) const
{
    return group >= 0 && size_t(group) < m_groups.size() && m_groups[size_t(group)].marked;
}

void OptionsPage::clearMark(int group)
{
    if (group >= 0 && size_t(group) < m_groups.size())
        m_groups[size_t(group)].marked = false;
}

void OptionsPage::defineGroup(int group, std::function<bool()> save)
{
    if (group >= 0 && size_t(group) < m_groups.size())
        m_groups[size_t(group)].save = std::move(save);
}

bool OptionsPage::isPlainBox(const QObject *) const
{
    return false;
}

bool OptionsPage::enterPressed(QObject *)
{
    return false;
}

bool OptionsPage::isCheckedBox(const QObject *) const
{
    return false;
}

bool OptionsPage::boxAccepted(QWidget *)
{
    return true;
}

void OptionsPage::mark(int group)
{
    // Out-of-range group numbers are ignored, as are changes made while loading.
    if (m_loading || group < 0 || size_t(group) >= m_groups.size())
        return;
    m_groups[size_t(group)].marked = true;
    // Emitted on every user change, even when the group was already marked.
    emit marked();
}

void OptionsPage::bringToFront()
{
    emit frontRequested(m_index);
}

QLabel *OptionsPage::panel(const QString &caption, QWidget *parent, int width)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(u"SSPanel1"_s);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(width, kLineHeight);
    return label;
}

QRadioButton *OptionsPage::option(const QString &name, int index, const QString &caption, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name + QString::number(index));
    return button;
}

QGroupBox *OptionsPage::groupFrame(const QString &name, const QString &caption, QWidget *parent, int captionWidth)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(name);
    // The design's places count from the outer edge of the frame's border.
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(5, 3, 3, 5);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(panel(caption, frame, captionWidth));
    head->addStretch();
    column->addLayout(head);
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(6);
    column->addLayout(rows);
    return frame;
}

void OptionsPage::addBesideCaption(QGroupBox *frame, QWidget *widget)
{
    // Relies on groupFrame's shape, with item 0 of the column being the caption row. Inserting at
    // count() - 1 puts the widget before the trailing stretch, so widgets added in turn line up
    // left to right after the caption.
    auto *head = static_cast<QHBoxLayout *>(frame->layout()->itemAt(0)->layout());
    head->insertWidget(head->count() - 1, widget);
}

QGridLayout *OptionsPage::groupRows(QGroupBox *frame)
{
    // Item 1 of the column is the grid that groupFrame added under the caption row.
    return static_cast<QGridLayout *>(frame->layout()->itemAt(1)->layout());
}

QFont OptionsPage::gulim(double points)
{
    QFont font(u"굴림"_s);
    font.setPointSizeF(points);
    return font;
}

void OptionsPage::groupChoice(QObject *owner, const QList<QAbstractButton *> &buttons)
{
    // The QButtonGroup is exclusive by default and is owned by owner, so these buttons exclude one
    // another and are kept apart from the parent-wide grouping that radio buttons otherwise share.
    auto *group = new QButtonGroup(owner);
    for (QAbstractButton *button : buttons)
        group->addButton(button);
}

void OptionsPage::chooseStored(const QList<QAbstractButton *> &buttons, long long value)
{
    // With three buttons, a value of 2 checks the third. A value of 3 or -1 is reported and leaves
    // the first button checked.
    if (value >= 0 && value < buttons.size()) {
        buttons[qsizetype(value)]->setChecked(true);
        return;
    }
    MsgInfo(u"코딩누락"_s);
    buttons.first()->setChecked(true);
}

bool OptionsPage::saveSetting(const QString &key, const QString &value, const QString &section)
{
    // A failed SaveAppSetting is reported with kErrFileAccess, and false keeps the group marked.
    if (SaveAppSetting(key, value, section))
        return true;
    MsgError(failedText(), kErrFileAccess);
    return false;
}

QString OptionsPage::failedText()
{
    return u"프로그램 수행도중 오류가 발생했습니다."_s;
}
