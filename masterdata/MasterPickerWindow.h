#pragma once

#include "masterdata/MasterWindowBase.h"

class QPushButton;

// The picker of a record kind: resolves a typed text to one record. The find
// box and the buttons 선택/추가/닫기 above the grid; FindRecords searches
// without showing the window and takes a single match at once; a choice
// (the button, Enter or a double-click on a row) sets ResultCode and
// ResultName from columns 1 and 2 and closes the picker. Closing it any
// other way leaves ResultCode at -1.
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

private:
    void showFromLeft();

    QPushButton *m_btnSelect = nullptr;
    QWidget *m_findLabel = nullptr;
    QPushButton *m_btnAdd = nullptr;
    int m_resultCode = -1;
    QString m_resultName;
};
