// nuribit-setup [--post-list FILE] [--server HOST [--port PORT] [--database NAME]
//               [--role ROLE] [--password-file FILE | --password-stdin]
//               [--move-shop]] [folder]:
// lays out a program folder (default: the program folder the program itself
// uses); with --post-list also loads a postal-code list into its postal
// database. With --server the main database is that database on a
// PostgreSQL server (it must exist; it is given the program's schema when
// empty); the role's password comes from the password file (PostgreSQL's
// own form, owner-only) or from PGPASSFILE / ~/.pgpass, never from the
// command line; with --password-stdin it is read from the standard input
// into the folder's owner-only server.pgpass, once the server let the role
// in with it. --move-shop moves the folder's
// stand-alone shop into the server's database (checked, all or nothing;
// dbMain.db kept untouched) before install.ini names the server.
// nuribit-setup --make-server [--database NAME] [--role ROLE] [--network CIDR]...
//               --password-stdin: as root, makes this machine the shop's
// database server (see ServerSetup.h).
// nuribit-setup --client --terminal N [folder]: lays out a network client's
// folder that already names the server; the server's address ("서버 경로")
// and the role's password are the first two lines of the standard input
// (see ClientFolderSetup.h).

#include "platform/ProgramFolder.h"
#include "records/PostQueries.h"
#include "records/ServerPlace.h"
#include "tools/ClientFolderSetup.h"
#include "tools/ProgramFolderSetup.h"
#include "tools/ServerSetup.h"

#include <QCoreApplication>
#include <QDir>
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
    bool passwordStdin = false;
    bool makeServer = false;
    bool client = false;
    int terminal = 0;
    QStringList networks;
    while (!args.isEmpty() && args[0].startsWith(u"--"_s)) {
        const QString option = args[0];
        if (option == u"--move-shop"_s || option == u"--password-stdin"_s || option == u"--make-server"_s) {
            (option == u"--move-shop"_s ? setup.moveShop : option == u"--make-server"_s ? makeServer : passwordStdin) =
                true;
            args.removeFirst();
            continue;
        }
        if (option == u"--client"_s) {
            client = true;
            args.removeFirst();
            continue;
        }
        if (option == u"--network"_s && args.size() >= 2) {
            networks << args[1];
            args = args.mid(2);
            continue;
        }
        if (args.size() < 2)
            break;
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
        else if (option == u"--terminal"_s)
            terminal = value.toInt();
        else
            break;
        args = args.mid(2);
    }
    if (makeServer) {
        // As root: this machine becomes the shop's database server.
        ServerSetup::Options options;
        options.database = setup.server.database.isEmpty() ? ServerPlace::kDefaultDatabase : setup.server.database;
        options.role = setup.server.role.isEmpty() ? ServerPlace::kDefaultRole : setup.server.role;
        options.networks = networks;
        if (!passwordStdin || !args.isEmpty()) {
            err << u"usage: nuribit-setup --make-server [--database NAME] [--role ROLE] [--network CIDR]... "
                   u"--password-stdin\n"_s;
            return 2;
        }
        options.password = QTextStream(stdin).readLine();
        QString error;
        if (!ServerSetup::makeServer(options, out, &error)) {
            out.flush();
            err << u"nuribit-setup: "_s << error << u"\n"_s;
            return 1;
        }
        return 0;
    }
    if (client) {
        // A network client: the server and its password from the standard
        // input, tested before anything is written.
        if (!setup.server.host.isEmpty() || setup.moveShop || passwordStdin || !postList.isEmpty() || args.size() > 1
            || (args.size() == 1 && args[0].startsWith(u'-'))) {
            err << u"usage: nuribit-setup --client --terminal N [folder]   "_s
                   u"(standard input: the server's address, then the role's password)\n"_s;
            return 2;
        }
        QTextStream in(stdin);
        ClientFolderSetup clientSetup;
        clientSetup.folder = args.size() == 1 ? args[0] : ProgramFolder();
        clientSetup.serverText = in.readLine().trimmed();
        clientSetup.password = in.readLine();
        clientSetup.terminal = terminal;
        QString error;
        if (!clientSetup.run(&error)) {
            err << u"nuribit-setup: "_s << error << u"\n"_s;
            return 1;
        }
        out << u"클라이언트 폴더를 만들었습니다: "_s << clientSetup.folder << u"\n서버: "_s << clientSetup.reached
            << u", 단말기 번호 "_s << terminal << u"\n"_s;
        return 0;
    }
    if (!setup.server.host.isEmpty()) {
        if (setup.server.database.isEmpty())
            setup.server.database = ServerPlace::kDefaultDatabase;
        if (setup.server.role.isEmpty())
            setup.server.role = ServerPlace::kDefaultRole;
    }
    const bool serverIncomplete = setup.server.host.isEmpty() && (setup.moveShop || passwordStdin);
    if (serverIncomplete || args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))
        || setup.server.port <= 0 || setup.server.port > 65535) {
        err << u"usage: nuribit-setup [--post-list FILE] [--server HOST [--port PORT] [--database NAME] "
               u"[--role ROLE] [--password-file FILE | --password-stdin] [--move-shop]] [folder]\n"_s;
        return 2;
    }

    setup.folder = args.size() == 1 ? args[0] : ProgramFolder();
    if (passwordStdin) {
        // The role's password, read from the standard input (never from the
        // command line), goes only into the folder's owner-only password
        // file, and only once the server let the role in with it: a
        // mistyped one leaves a working file as it was.
        const QString password = QTextStream(stdin).readLine();
        QDir().mkpath(setup.folder);
        setup.server.passwordFile = QDir(setup.folder).absoluteFilePath(u"server.pgpass"_s);
        QString error;
        if (password.isEmpty()
            || !ServerPlace::keepPasswordFile(setup.server.passwordFile,
                                              {setup.server.host, setup.server.port, setup.server.database,
                                               setup.server.role, QString()},
                                              password, &error)) {
            err << u"nuribit-setup: "_s << (password.isEmpty() ? u"암호가 없습니다."_s : error) << u"\n"_s;
            return 1;
        }
    }
    QString error;
    if (!setup.run(&error)) {
        err << u"nuribit-setup: "_s << error << u"\n"_s;
        return 1;
    }
    for (const QString &table : setup.moved)
        out << u"옮김: "_s << table << u"\n"_s;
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
