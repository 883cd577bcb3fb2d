#pragma once

// The certificate the shop's database server shows to the workstations so
// that every connection to it is encrypted: made for the server when its
// cluster has none, with a new key of its own. The workstations ask for
// encryption, not for a certificate authority, so it signs itself.

#include <QByteArray>
#include <QString>

namespace ServerCertificate {

struct Pair {
    QByteArray certificatePem;
    QByteArray keyPem;
};

// A self-signed certificate for hostName (its common and alternative
// name), valid for ten years, on a new P-256 key. False with the reason in
// error when the library could not make it.
bool make(const QString &hostName, Pair &pair, QString *error);

// Writes pair into folder as <base>.crt and <base>.key, the key readable by
// its owner only from the moment it exists. The paths written go to
// certificateFile and keyFile.
bool write(const Pair &pair, const QString &folder, const QString &base, QString *certificateFile,
           QString *keyFile, QString *error);

}
