#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

// The self-closing message: a borderless strip with the message centred in
// dark-blue bold text, closed by its timer. One instance at a time. The strip
// fits its text: wider for a long line, wrapped within the screen beyond that.
class frmFloatMsg : public QDialog
{
    Q_OBJECT
public:
    explicit frmFloatMsg(QWidget *owner = nullptr);
    ~frmFloatMsg() override;

    void InitForm(const QString &strMsg, short lDelay, unsigned int BKColor);
    QString message() const;
    bool timerArmed() const { return m_timer.isActive(); }

    // The window now showing, or nullptr.
    static frmFloatMsg *current();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onTimer();
    void fitToText();

    QLabel *m_caption = nullptr;   // pnlCaption
    QTimer m_timer;                // Timer1
};
