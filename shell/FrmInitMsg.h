#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The start-up notice shown after login until the user ticks it off.
class FrmInitMsg : public QDialog
{
    Q_OBJECT
public:
    explicit FrmInitMsg(QWidget *parent = nullptr);

private:
    void onCheckClicked();

    QLabel *m_picture = nullptr;     // Picture1
    QCheckBox *m_check = nullptr;    // ChkCheck
    QPushButton *m_close = nullptr;  // Command1
};
