#pragma once

#include "masterdata/MasterWindowBase.h"

class QPushButton;

// The picker of a record kind: resolves a typed text to one record. The find
// box and the buttons 선택/추가/닫기 above the grid; FindRecords searches
// without showing the window and takes a single match at once; a choice
// (the button, Enter or a double-click on a row) sets ResultCode and
// ResultName from columns 1 and 2 and closes the picker. Closing it any
// other way leaves ResultCode at -1.
//
// Text typed on the grid's rows goes into the find box, where it is seen
// (a name typed on by a user who took the name for unique, before the
// picker was there to be seen); Enter after it searches, as in the find
// box, and never chooses the row that happens to be current. A key that
// moves the cursor on the grid, or a click on it, gives Enter back its
// choice.
class MasterPickerWindow : public MasterWindowBase, public IPicker
{
    Q_OBJECT
public:
    int FindRecords(const QString &sFindString) override;
    int ResultCode() const override { return m_resultCode; }
    QString ResultName() const override { return m_resultName; }

    // The button "선택(&S)".
    void ChooseRow();

protected:
    // designWidth/designHeight in twips.
    MasterPickerWindow(QWidget *parent, const QString &name, const QString &caption, const QString &noun,
                       int designWidth, int designHeight);

    // The end of loading: the key preview.
    void finishLoading();

    // The result of a single match found by FindRecords, and of the row the
    // user chooses: by default code and name from columns 1 and 2.
    virtual void takeMatch(int row);
    virtual void takeChoice(int row);
    void setResult(int code, const QString &name);

    // A picker that only FindRecords fills: the find box, its label and the
    // add button are hidden, F6 does nothing and the key help offers the
    // add, edit and delete keys.
    void hideFindBox();

    QPushButton *btnSelect() const { return m_btnSelect; }

    void afterRefresh() override;
    void onRowChosen() override;
    void onFindEnter() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFromLeft();
    // Whether text typed on the grid now goes to the find box: a find box
    // is shown and the grid's current cell takes no keys itself (a
    // quantity column does).
    bool typingGoesToFind() const;
    bool typedOnGrid(QEvent *event);
    // The find box taking what is typed on the grid: its old text goes with
    // the first key, as when the box is entered.
    void startTypingIntoFind();

    QPushButton *m_btnSelect = nullptr;
    QWidget *m_findLabel = nullptr;
    QPushButton *m_btnAdd = nullptr;
    // Text typed on the grid went to the find box since the last search or
    // move on the grid.
    bool m_typedIntoFind = false;
    int m_resultCode = -1;
    QString m_resultName;
};
