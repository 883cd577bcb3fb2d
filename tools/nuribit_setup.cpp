// nuribit-setup [folder]: lays out a program folder (default: the program
// folder the program itself uses).

#include "platform/ProgramFolder.h"
#include "tools/ProgramFolderSetup.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() > 2 || (args.size() == 2 && args[1].startsWith(u'-'))) {
        err << u"usage: nuribit-setup [folder]\n"_s;
        return 2;
    }

    ProgramFolderSetup setup;
    setup.folder = args.size() == 2 ? args[1] : ProgramFolder();
    QString error;
    if (!setup.run(&error)) {
        err << u"nuribit-setup: "_s << error << u"\n"_s;
        return 1;
    }
    out << (setup.createdMainDatabase ? u"새 프로그램 폴더를 만들었습니다: "_s : u"프로그램 폴더를 확인했습니다: "_s)
        << setup.folder << u"\n"_s;
    return 0;
}
