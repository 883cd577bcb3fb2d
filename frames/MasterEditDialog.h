#pragma once

#include "screenkit/WindowContracts.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The edit dialog of a record kind: the save flow the family shares, run by
// "저장(F2)" and F2 —
//   what leaving the focused input runs (its own rules, then the dialog's),
//   so a save takes what the user sees once the cursor moves on
//   → every text box past its length limit cut, with the box's message
//   → required inputs (the first empty one is named and gets the cursor)
//   → the inputs copied into the record → the record's Save (add when Mode
//   is 1) → the call-back of CallForm → "자료가 저장되었습니다." → with
//   ChkContinueAdd ticked the form as a new one for the next record (every
//   input as it was when the dialog was shown for a new record, then the
//   dialog's own clearing), else the dialog closes.
// A failed save keeps the dialog open with everything typed. "닫기(&C)" and
// Esc close without saving. A window adds its inputs, its record and its
// rules through the hooks below.
class MasterEditDialog : public QDialog, public IEditDialog
{
    Q_OBJECT
public:
    ~MasterEditDialog() override;

    void setCallForm(QWidget *callForm) override { m_callForm = callForm; }
    void setMode(int mode) override;
    // Loads the record for editing; hides and unticks ChkContinueAdd.
    void setCCode(int code) override;
    virtual int CCode() const = 0;
    int Mode() const { return m_mode; }

    // The list window's add: one record after another.
    void setContinueAdd(bool on);
    QCheckBox *ChkContinueAdd() const { return m_chkContinueAdd; }

    // The save button and F2.
    void Save();

    // A dialog whose record could not be read does not open (it would
    // show empty inputs that a save would write over the record): the
    // failure has been told, and the user tries again. The texts it was
    // given that are past their boxes' length limits are cut, each with its
    // box's message, before it opens.
    int exec() override;

protected:
    MasterEditDialog(QWidget *parent, const QString &name, const QString &continueCaption);

    // The captions of Mode 1 and 2 (another mode leaves the caption); by
    // default those given to setUpDialog.
    virtual QString modeCaption(int mode) const;
    // Loads the record of the code into the inputs; false leaves them as they are.
    virtual bool loadRecord(int code) = 0;
    // What the dialog was to show could not be read: it does not open.
    void refuseOpening() { m_unread = true; }
    // The required inputs in order (CheckRequired); false when one is empty.
    virtual bool checkRequiredInputs() = 0;
    virtual void copyToRecord() = 0;
    virtual bool saveRecord(bool bNew) = 0;
    // The call-back member of the kind on CallForm (when it offers it).
    virtual void notifyCaller(QWidget *callForm, bool bAdd) = 0;
    // Empties the inputs and the record for the next one, cursor in the
    // first input. After a save that goes on to the next record it runs
    // once the base has given every input back its value of the new form.
    virtual void clearInput() = 0;
    // The input the cursor starts in when the dialog opens, unless the
    // dialog has put it in an input already: by default the first input
    // (no button or check box) of the tab order.
    virtual QWidget *firstInput() const;
    void showEvent(QShowEvent *event) override;
    // Keys the dialog handles before its controls, after F2; true swallows.
    virtual bool previewKey(QObject *watched, QKeyEvent *event) { Q_UNUSED(watched); Q_UNUSED(event); return false; }
    // The control was left (the cursor moved on inside the dialog, or a
    // save runs while it stands there) and its own leave rules have run.
    // False when the leave is refused: the control keeps the cursor (the
    // user has been told) and a save does not go on.
    virtual bool afterLeave(QObject *watched) { Q_UNUSED(watched); return true; }

    // The fixed dialog's title and the captions of Mode 1 and 2.
    void setUpDialog(const QString &title, const QString &addCaption, const QString &editCaption);
    // The frame of the inputs, named name, with ChkContinueAdd on its first
    // row over the columns given; the inputs go on the rows below.
    QGridLayout *makeInputPanel(const QString &name, int columns);
    // The dialog's layout: the inputs, then the row of the key help and the
    // buttons, led by the dialog's own button when it has one.
    QVBoxLayout *layOut(QWidget *inputs, QWidget *leading = nullptr);

    // Add on the spot: no continue-adding.
    void hideContinueAdd();

    // Called at the end of loading: the key preview on every control.
    void watchKeys();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QCheckBox *m_chkContinueAdd = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLabel *m_pnlHelp = nullptr;

private:
    // Runs what leaving the focused input runs; false when it was refused.
    bool leaveFocusedInput();
    // Every text box past its length limit is cut with its message.
    void fitTextsToTheirBoxes();
    // The value of every input (text and number boxes, check and option
    // boxes, combo boxes, one-cell grids; not the displays a dialog fills
    // itself, nor ChkContinueAdd) as the dialog shows a new record's form,
    // and giving them back.
    void keepNewForm();
    void restoreNewForm();

    struct InputValue {
        QPointer<QWidget> input;
        QVariant value;
    };
    QList<InputValue> m_newForm;

    QPointer<QWidget> m_callForm;
    int m_mode = 0;
    bool m_unread = false;
    QString m_addCaption;
    QString m_editCaption;
};
