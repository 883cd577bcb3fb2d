/*
 * Makes a self-signed certificate and its private key in memory as PEM text, then writes them as a
 * pair of files. `make` fills a Pair, and `write` places the key owner-only and the certificate
 * readable by others. Every OpenSSL object is held in a unique_ptr with its own free function, so
 * each early return of `make` releases whatever was already allocated.
 */
#include "tools/ServerCertificate.h"

#include <QDir>
#include <QFile>

#include <memory>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace Qt::StringLiterals;

namespace ServerCertificate {

namespace {

// Turns an OpenSSL free function into a deleter type, so each unique_ptr alias calls the matching
// free.
template<typename T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// BIO_free returns int, so it cannot be the void-returning template argument; this wrapper drops
// the result.
void freeBio(BIO *bio)
{
    BIO_free(bio);
}
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, freeBio>>;

// A memory BIO's data is not NUL-terminated, so the length from BIO_get_mem_data sets the size.
// The bytes are copied before the BIO is freed.
QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    // The old file is removed so that NewOnly can create a fresh one, which then takes the new
    // permissions.
    QFile::remove(path);
    QFile f(path);
    // The permissions are set on the empty file, before anything is in it.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.setPermissions(permissions)
           && f.write(bytes) == bytes.size() && f.flush();
}

}

bool make(const QString &hostName, Pair &pair, QString *error)
{
    const auto fail = [&] {
        if (error)
            *error = u"서버 인증서를 만들 수 없습니다."_s;
        return false;
    };
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    BignumPtr serial(BN_new());
    // Version value 2 means an X.509 v3 certificate. The serial is 63 random bits, so it is
    // positive and fits in 8 bytes. Validity starts one hour back and runs 10 × 366 days ahead.
    if (!key || !cert || !serial || X509_set_version(cert.get(), 2) != 1
        || BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1
        || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()))
        || !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 366 * 24 * 3600)
        || X509_set_pubkey(cert.get(), key.get()) != 1)
        return fail();
    const QByteArray name = hostName.toUtf8();
    X509_NAME *subject = X509_get_subject_name(cert.get());
    // The issuer is set to the subject name, which makes the certificate self-issued.
    if (X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char *>(name.constData()), -1, -1, 0)
            != 1
        || X509_set_issuer_name(cert.get(), subject) != 1)
        return fail();
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject with no configuration database, so the
    // extension is built from this certificate alone.
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    const QByteArray altName = "DNS:" + name;
    ExtensionPtr san(X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altName.constData()));
    if (!san || X509_add_ext(cert.get(), san.get(), -1) != 1 || X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return fail();
    BioPtr certOut(BIO_new(BIO_s_mem()));
    BioPtr keyOut(BIO_new(BIO_s_mem()));
    // The private key is written as unencrypted PEM, since no cipher is given.
    if (!certOut || !keyOut || PEM_write_bio_X509(certOut.get(), cert.get()) != 1
        || PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return fail();
    pair.certificatePem = bioBytes(certOut.get());
    pair.keyPem = bioBytes(keyOut.get());
    return true;
}

bool write(const Pair &pair, const QString &folder, const QString &base, QString *certificateFile,
           QString *keyFile, QString *error)
{
    const QString cert = QDir(folder).absoluteFilePath(base + u".crt"_s);
    const QString key = QDir(folder).absoluteFilePath(base + u".key"_s);
    // The key is written first. If the certificate then fails, the key file stays behind, and the
    // output paths are set only once both files are written.
    if (!writeFile(key, pair.keyPem, QFile::ReadOwner | QFile::WriteOwner)
        || !writeFile(cert, pair.certificatePem, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther)) {
        if (error)
            *error = u"서버 인증서를 쓸 수 없습니다: "_s + folder;
        return false;
    }
    if (certificateFile)
        *certificateFile = cert;
    if (keyFile)
        *keyFile = key;
    return true;
}

}
