#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The exit-time backup choice: 서버백업 (0), 하드백업 (1), 종료 (2) or
// 취소 (3). Closing the window without a button counts as 취소.
class frmMsgBackUp : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgBackUp(QWidget *parent = nullptr);

    // The index of the pressed button; 3 until one is pressed. (Hides
    // QDialog::result, which this window does not use.)
    short result() const { return m_result; }

    QPushButton *btnResult(int index) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onButton(int index);

    QPlainTextEdit *m_text = nullptr;   // Text1
    QPushButton *m_buttons[4] = {};
    short m_result = 3;
};
