#pragma once

#include <QApplication>

// The program's application object: Qt's, with the screen kit's rules that
// must see an event before anything else in the program does - before any
// event filter, window key preview or shortcut (see KeyPresses.h: nothing
// typed acts on a window that a modal window blocks). The program and the
// test programs of its windows make it in place of a plain QApplication.
class ScreenApplication : public QApplication
{
    Q_OBJECT
public:
    ScreenApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
