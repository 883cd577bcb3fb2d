#pragma once

#include <QWidget>

class QProgressBar;

// The progress window of long searches: a small tool window centred on the
// screen holding one bar (0 to 100 until the caller sets its maximum). The
// caller sets the caption, shows it modeless, steps the bar and closes it.
class FrmProgress : public QWidget
{
    Q_OBJECT
public:
    explicit FrmProgress(QWidget *parent = nullptr);

    QProgressBar *ProgressBar1() const { return m_bar; }

    // Raises the bar by one and draws it at once: the work that steps it
    // does not give the window system a turn.
    void Step();

private:
    QProgressBar *m_bar = nullptr;
};
