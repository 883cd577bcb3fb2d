#pragma once

#include <QDialog>

class QLineEdit;

// The login window: the shop name and one password box. A right password,
// or Enter while no login password is set, lets the program start; three
// wrong tries or a confirmed Escape end it. Without its background picture
// the window shows the program's name and a caption above each box ("상호",
// "암호").
class FrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLogin(QWidget *parent = nullptr);

    bool bSucc() const { return m_succ; }
    QLineEdit *txtPass() const { return m_txtPass; }
    QLineEdit *txtUser() const { return m_txtUser; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitLogin();
    // Names the window and its two boxes where no background picture does.
    void AddCaptions();
    void onEnter();

    QLineEdit *m_txtPass = nullptr;
    QLineEdit *m_txtUser = nullptr;
    QString m_stored;
    bool m_firstActivation = true;
    bool m_succ = false;
    short m_attempts = 0;
};
