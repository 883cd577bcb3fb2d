/*
 * When the environment variable asks for it, a repeating timer owned by the application prints the
 * name, title and message-box text of the visible modal dialog, then rejects it.
 */
#include "app/SmokeProbe.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

void InstallSmokeProbe()
{
    if (qEnvironmentVariable("NURIBIT_SMOKE_PROBE") != u"1"_s)
        return;
    auto *timer = new QTimer(qApp);
    // The timer polls every 50 ms, so a dialog that opens and closes within one interval is not
    // reported.
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        QTextStream out(stdout);
        out << u"modal "_s << dialog->objectName() << u' ' << dialog->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            out << u' ' << box->text();
        out << u'\n';
        out.flush();
        dialog->reject();
    });
    timer->start();
}
