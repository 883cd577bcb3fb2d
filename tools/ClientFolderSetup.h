#pragma once

#include <QString>

// Lays out the program folder of a network client that already names the
// shop's server, so that its first start opens the server's shop: the
// server is tested (reached, the role let in with the password, the
// program's tables there) before anything is written; then the folder
// (without a main database of its own), the role's password in the
// folder's owner-only server.pgpass, and the workstation's network set-up
// (client, the server, the terminal number) in the per-user settings, as
// the network set-up window stores them.
struct ClientFolderSetup {
    QString folder;
    QString serverText;   // as typed into "서버 경로": [role@]host[:port][/database]
    QString password;
    int terminal = 0;     // 1-9, different per workstation

    // What the test reached, in full (role@host:port/database).
    QString reached;

    // False with the reason in error; nothing is written when the server
    // does not answer as it should.
    bool run(QString *error);
};
