#pragma once

// What an engine error means to the program, apart from the engine that
// tells it (DbEngine::faultOf): the faults, which of them are the server
// being away or refusing this workstation, and the program's words for the
// server's.

#include <QString>

namespace DbEngine {

// What an engine error means to the program.
enum class Fault {
    None,
    Syntax,           // the statement itself is malformed
    ForeignKey,       // a relation refused the change
    Unique,           // a unique key refused the change
    Busy,             // another writer holds the database
    ReadOnly,         // the database refuses writes
    Corrupt,          // the database is damaged
    Overflow,         // a number past the column's range (the server refuses it)
    ConnectionLost,   // the server connection broke off
    Unreachable,      // no server answered at the address
    WrongPassword,    // the server refused the role's password
    DatabaseMissing,  // the server has no database of that name
    NoEncryption,     // the server offers no encrypted connection
    NoScramLogin,     // the session is encrypted, but the server's rules let the
                      // role in without a SCRAM login bound to it (trust,
                      // password; md5 with a password kept as md5)
    Other,
};

// The program's words for the server's connection faults; the empty text
// for every other fault. Only a fault where the server may be off or out of
// reach (Unreachable, ConnectionLost) asks to check that the server computer
// is on and its network connected: a server that answered and refused is
// told by its cause alone.
QString serverFaultText(Fault fault);

// The server is away: its connection broke off, or no server answered.
inline bool isServerAway(Fault fault) { return fault == Fault::ConnectionLost || fault == Fault::Unreachable; }
// The server answers but refuses this workstation's connection, for a
// reason the start-up tells in its own words. Every other failure to open
// a connection is the server being away (Unreachable).
inline bool isServerRefusal(Fault fault)
{
    return fault == Fault::WrongPassword || fault == Fault::DatabaseMissing || fault == Fault::NoEncryption
           || fault == Fault::NoScramLogin;
}

}
