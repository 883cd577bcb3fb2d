#include "app/modStartup.h"
#include "counter/FrmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    std::unique_ptr<QLockFile> lock;
    if (!RunStartup(lock))
        return 0;
    return app.exec();
}
