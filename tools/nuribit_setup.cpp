// nuribit-setup [--post-list FILE] [--server HOST --port PORT --database NAME
//               --role ROLE [--password-file FILE]] [folder]:
// lays out a program folder (default: the program folder the program itself
// uses); with --post-list also loads a postal-code list into its postal
// database. With --server the main database is that database on a
// PostgreSQL server (it must exist; it is given the program's schema when
// empty); the role's password comes from the password file (PostgreSQL's
// own form, owner-only) or from PGPASSFILE / ~/.pgpass, never from the
// command line.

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
    ProgramFolderSetup setup;
    while (args.size() >= 2 && args[0].startsWith(u"--"_s)) {
        const QString option = args[0];
        const QString value = args[1];
        if (option == u"--post-list"_s)
            postList = value;
        else if (option == u"--server"_s)
            setup.server.host = value;
        else if (option == u"--port"_s)
            setup.server.port = value.toInt();
        else if (option == u"--database"_s)
            setup.server.database = value;
        else if (option == u"--role"_s)
            setup.server.role = value;
        else if (option == u"--password-file"_s)
            setup.server.passwordFile = value;
        else
            break;
        args = args.mid(2);
    }
    const bool serverIncomplete = !setup.server.host.isEmpty() && setup.server.database.isEmpty();
    if (serverIncomplete || args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))
        || setup.server.port <= 0 || setup.server.port > 65535) {
        err << u"usage: nuribit-setup [--post-list FILE] [--server HOST --port PORT --database NAME "
               u"--role ROLE [--password-file FILE]] [folder]\n"_s;
        return 2;
    }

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
