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
//               [--allow-every-address] --password-stdin: as root, makes
// this machine the shop's database server (see ServerSetup.h).
// nuribit-setup --help: every option (kHelp).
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

namespace {

// Every way to call the tool, as --help prints it (and the manual page
// packaging/nuribit-setup.1 describes it).
const QString kHelp =
    u"사용법:\n"
    u"  nuribit-setup [--post-list FILE] [folder]\n"
    u"      프로그램 폴더를 만들거나 확인합니다 (기본: 누리빗이 쓰는 폴더).\n"
    u"      --post-list FILE      우편번호 목록을 우편번호 데이터베이스에 넣습니다.\n"
    u"  nuribit-setup --server HOST [--port PORT] [--database NAME] [--role ROLE]\n"
    u"                [--password-file FILE | --password-stdin] [--move-shop] [folder]\n"
    u"      서버 컴퓨터의 프로그램 폴더가 PostgreSQL 서버의 데이터베이스를 쓰게 합니다.\n"
    u"      --server HOST         서버의 주소 (서버 컴퓨터 자신에서는 127.0.0.1, make-server에\n"
    u"                            --network 를 준 때는 make-server가 알려 준 주소)\n"
    u"      --port PORT           서버의 포트 (기본 5432)\n"
    u"      --database NAME       데이터베이스 이름 (기본 nuribit)\n"
    u"      --role ROLE           역할 이름 (기본 nuribit)\n"
    u"      --password-file FILE  역할의 암호가 든 암호 파일 (PostgreSQL 형식, 소유자만 읽기)\n"
    u"      --password-stdin      역할의 암호를 표준 입력에서 읽어, 서버 접속이 된 뒤에만\n"
    u"                            폴더의 server.pgpass 에 저장합니다 (설치 설정과 함께)\n"
    u"      --move-shop           폴더의 가게 자료(DBS/dbMain.db)를 서버의 데이터베이스로 옮깁니다\n"
    u"  nuribit-setup --make-server [--database NAME] [--role ROLE] [--network CIDR]...\n"
    u"                [--allow-every-address] --password-stdin\n"
    u"      (root 로, 또는 sudo 로) 이 컴퓨터를 가게의 데이터베이스 서버로 만듭니다.\n"
    u"      역할의 암호는 표준 입력에서 읽습니다.\n"
    u"      --network CIDR        접속을 허용할 네트워크 (기본: 이 컴퓨터의 네트워크들)\n"
    u"      --allow-every-address 모든 주소(0.0.0.0/0, ::/0)를 정말 허용할 때\n"
    u"  nuribit-setup --client --terminal N [folder]\n"
    u"      네트워크 클라이언트의 폴더를 만듭니다. 표준 입력: 서버 경로, 그다음 줄에 역할의 암호.\n"
    u"      --terminal N          단말기 번호 1-9 (컴퓨터마다 다르게)\n"
    u"  nuribit-setup --help\n"_s;

int usage(QTextStream &err)
{
    err << kHelp;
    return 2;
}

}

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
    bool everyAddress = false;
    int terminal = 0;
    QStringList networks;
    if (args.contains(u"--help"_s)) {
        out << kHelp;
        return 0;
    }
    while (!args.isEmpty() && args[0].startsWith(u"--"_s)) {
        const QString option = args[0];
        if (option == u"--move-shop"_s || option == u"--password-stdin"_s || option == u"--make-server"_s) {
            (option == u"--move-shop"_s ? setup.moveShop : option == u"--make-server"_s ? makeServer : passwordStdin) =
                true;
            args.removeFirst();
            continue;
        }
        if (option == u"--allow-every-address"_s) {
            everyAddress = true;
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
        options.everyAddress = everyAddress;
        if (!passwordStdin || !args.isEmpty() || client || setup.moveShop || !setup.server.host.isEmpty())
            return usage(err);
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
            || !networks.isEmpty() || everyAddress || (args.size() == 1 && args[0].startsWith(u'-')))
            return usage(err);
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
        || setup.server.port <= 0 || setup.server.port > 65535 || !networks.isEmpty() || everyAddress)
        return usage(err);

    setup.folder = args.size() == 1 ? args[0] : ProgramFolder();
    if (passwordStdin) {
        // The role's password, read from the standard input (never from the
        // command line), goes only into the folder's owner-only password
        // file, together with install.ini and only once the whole step
        // worked: a mistyped password or a refused move leaves a working
        // file and the settings as they were.
        setup.serverPassword = QTextStream(stdin).readLine();
        if (setup.serverPassword.isEmpty()) {
            err << u"nuribit-setup: 암호가 없습니다.\n"_s;
            return 1;
        }
        setup.server.passwordFile = QDir(QDir(setup.folder).absolutePath()).absoluteFilePath(u"server.pgpass"_s);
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
