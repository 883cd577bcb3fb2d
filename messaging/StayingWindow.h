#pragma once

#include <QWidget>

// A window that lives as long as the main window: closing it by the user
// only hides it, and activating it restores it when minimised. It closes
// for good once hidden (the main window's unload).
class StayingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StayingWindow(QWidget *parent, Qt::WindowFlags flags = Qt::Window);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
};
