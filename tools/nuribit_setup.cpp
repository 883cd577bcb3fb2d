// nuribit-setup [--post-list FILE] [folder]: lays out a program folder
// (default: the program folder the program itself uses); with --post-list
// also loads a postal-code list into its postal database.

#include "platform/ProgramFolder.h"
#include "records/PostQueries.h"
#include "tools/ProgramFolderSetup.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString postList;
    if (args.size() >= 2 && args[0] == u"--post-list"_s) {
        postList = args[1];
        args = args.mid(2);
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))) {
        err << u"usage: nuribit-setup [--post-list FILE] [folder]\n"_s;
        return 2;
    }

    ProgramFolderSetup setup;
    setup.folder = args.size() == 1 ? args[0] : ProgramFolder();
    QString error;
    if (!setup.run(&error)) {
        err << u"nuribit-setup: "_s << error << u"\n"_s;
        return 1;
    }
    out << (setup.createdMainDatabase ? u"새 프로그램 폴더를 만들었습니다: "_s : u"프로그램 폴더를 확인했습니다: "_s)
        << setup.folder << u"\n"_s;

    if (!postList.isEmpty()) {
        int rows = 0;
        if (!ImportPostList(setup.folder + u"/DBS/dbPost.db"_s, postList, &rows, &error)) {
            err << u"nuribit-setup: "_s << error << u"\n"_s;
            return 1;
        }
        out << u"우편번호 "_s << rows << u"건을 넣었습니다.\n"_s;
    }
    return 0;
}
