#pragma once

#include "records/modOption.h"

#include <QFrame>
#include <QRadioButton>

#include <array>
#include <functional>
#include <vector>

class QFont;
class QGridLayout;
class QGroupBox;
class QLabel;

// One page of the options dialog: the frame of its tab, the inputs on it,
// and the groups of those inputs that Apply saves.
//
// A page loads its values once, when the dialog opens; setting them marks
// nothing. A change by the user marks the group it belongs to (each page
// numbers its own groups from 0 and gives each its write). The dialog
// decides the order in which the marked groups are saved: before the first
// marked group of a page is saved it asks the page's check(), which tells
// the user why it refuses and brings the page to the front; save() writes
// one group and tells the user when the write failed. Only the dialog
// clears a mark, after a save that landed, so a failed group is saved again
// next time.
class OptionsPage : public QFrame
{
    Q_OBJECT
public:
    // The height of a line of inputs.
    static constexpr int kLineHeight = 22;

    OptionsPage(int index, int groupCount, QWidget *parent);
    ~OptionsPage() override;

    // Shows the stored values. Marks nothing, and clears every mark.
    void loadValues();

    // Whether the values of the marked groups may be saved; a refusal has
    // been told and stops Apply.
    virtual bool check();
    // Writes one group; false when the write failed (the user has been told).
    bool save(int group);

    bool isMarked(int group) const;
    void clearMark(int group);

    // The plain text boxes: entering one selects its text, Enter, Down and
    // Up move on or back.
    virtual bool isPlainBox(const QObject *object) const;
    // Enter in a plain box the page handles itself; false: Enter moves on.
    virtual bool enterPressed(QObject *box);

    // The boxes whose input is checked when they are left, and the check of
    // one of them: a refusal is told, the caller keeps the cursor in it.
    virtual bool isCheckedBox(const QObject *object) const;
    virtual bool boxAccepted(QWidget *box);

signals:
    // A group of this page was marked by the user.
    void marked();
    // A checked box was changed: its last refusal no longer stands.
    void boxEdited(QWidget *box);
    // The page wants to be in front, to show the user an input to put right.
    void frontRequested(int index);

protected:
    virtual void load() = 0;

    // The write of one group, given once by the page while it is built.
    void defineGroup(int group, std::function<bool()> save);
    void mark(int group);
    void bringToFront();

    // Calls the handler when the button becomes the chosen one by the
    // user's hand (not on a click on the button already chosen, not while
    // loading).
    template<typename Handler>
    void onChosen(QRadioButton *button, Handler handler);

    // Building: the raised panel of a caption (one line high), an option
    // button named as an element of its array, the font of the boxes.
    static QLabel *panel(const QString &caption, QWidget *parent, int width);
    static QRadioButton *option(const QString &name, int index, const QString &caption, QWidget *parent);
    static QFont gulim(double points);
    // The frame of a group of inputs: its caption panel at the top left,
    // what follows the caption on its line, and under it a grid of rows.
    static QGroupBox *groupFrame(const QString &name, const QString &caption, QWidget *parent,
                                 int captionWidth = 110);
    static void addBesideCaption(QGroupBox *frame, QWidget *widget);
    static QGridLayout *groupRows(QGroupBox *frame);

    // Makes the buttons one choice of their own, apart from other option
    // buttons that share their parent.
    static void groupChoice(QObject *owner, const QList<QAbstractButton *> &buttons);
    // Chooses the button of a stored value; a value outside the buttons is
    // told and leaves the first button chosen.
    static void chooseStored(const QList<QAbstractButton *> &buttons, long long value);
    template<size_t N>
    static QList<QAbstractButton *> buttonList(const std::array<QRadioButton *, N> &buttons);

    // Saving: a whole-number option that the running program takes only
    // once it is stored, a per-user setting (a failure is told).
    template<typename Value, typename Current>
    static bool saveNumber(const QString &key, Value value, Current &current);
    static bool saveSetting(const QString &key, const QString &value, const QString &section);

    // The message of a write that failed.
    static QString failedText();

private:
    int m_index;
    struct Group {
        std::function<bool()> save;
        bool marked = false;
    };
    std::vector<Group> m_groups;
    bool m_loading = true;
};

template<typename Handler>
void OptionsPage::onChosen(QRadioButton *button, Handler handler)
{
    connect(button, &QRadioButton::toggled, this,
            [this, handler](bool on) {
                if (on && !m_loading)
                    handler();
            });
}

template<size_t N>
QList<QAbstractButton *> OptionsPage::buttonList(const std::array<QRadioButton *, N> &buttons)
{
    QList<QAbstractButton *> list;
    for (QRadioButton *button : buttons)
        list.append(button);
    return list;
}

template<typename Value, typename Current>
bool OptionsPage::saveNumber(const QString &key, Value value, Current &current)
{
    if (!SetOption(key, QString::number(value)))
        return false;
    current = value;
    return true;
}
