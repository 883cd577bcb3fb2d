/*
 * Declares a modal prompt that checks typed text against a stored password and tells its caller
 * through Success.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The administrator-password prompt: three tries, letters in any case.
class frmPWDInput : public QDialog
{
    Q_OBJECT
public:
    explicit frmPWDInput(QWidget *parent = nullptr);

    void setCorrectPWD(const QString &stored) { m_correct = stored; }
    void setConfirmCount(short count) { m_count = count; }
    bool Success() const { return m_success; }

private:
    void onOK();

    QLineEdit *m_txtPWD = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QString m_correct;
    // Tries left; onOK only retries while this is above 1.
    short m_count = 3;
    bool m_success = false;
};
