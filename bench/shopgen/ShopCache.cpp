/*
 * Keeps one generated shop per size, seed and schema as a file under the temporary folder. prepare
 * names the file with fileFor. ensure then builds it through ShopGenerator into a part file that
 * is renamed into place only when complete. open attaches a connection to it, first copying the
 * file when the run must not write to the cache. Every file is made and opened with the one
 * password.
 */
#include "bench/shopgen/ShopCache.h"

#include "records/AdoConnection.h"
#include "records/modSchema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace ShopCache {

QString password()
{
    return u"벤치'암호;1"_s;
}

ShopSize sizeFromEnvironment()
{
    ShopSize size;
    bool ok = false;
    // Only a positive NURIBIT_BENCH_SALE_LINES replaces the default size; lastDay is set to
    // kLastDay either way.
    const qint64 saleLines = qEnvironmentVariableIntValue("NURIBIT_BENCH_SALE_LINES", &ok);
    if (ok && saleLines > 0)
        size = ShopSize::withSaleLines(saleLines);
    size.lastDay = kLastDay;
    return size;
}

QString fileFor(const ShopSize &size)
{
    // The digest covers every schema and index statement joined by newlines, and only the first 12
    // hex characters of the SHA-256 end up in the name.
    const QByteArray schema = (Schema::mainDatabaseStatements() + Schema::maintainedIndexStatements()).join(u'\n').toUtf8();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(schema, QCryptographicHash::Sha256).toHex().left(12));
    return QDir::tempPath()
           + u"/nuribit-bench-shop-y%1-d%2-c%3-p%4-s%5-%6-%7.db"_s.arg(size.years)
                 .arg(size.saleLinesPerDay)
                 .arg(size.customers)
                 .arg(size.products)
                 .arg(size.seed)
                 .arg(size.lastDay.toString(u"yyyyMMdd"_s))
                 .arg(digest);
}

bool ensure(const ShopSize &size, const QString &file, QString *error)
{
    // An existing file is taken as complete without being opened or checked.
    if (QFileInfo(file).isFile())
        return true;
    // The part name carries the process id so concurrent runs write separate files; a leftover
    // with the same id is removed before writing.
    const QString part = file + u".part-"_s + QString::number(QCoreApplication::applicationPid());
    QFile::remove(part);
    ShopGenerator generator(size);
    QElapsedTimer timer;
    timer.start();
    // A failed generation deletes its part file, so nothing half-made stays behind.
    if (!generator.generate(part, password(), error)) {
        QFile::remove(part);
        return false;
    }
    std::fprintf(stderr, "generated %lld sale lines, %lld receipts, %lld customers in %.1f s into %s\n",
                 static_cast<long long>(generator.counts().sales),
                 static_cast<long long>(generator.counts().receipts),
                 static_cast<long long>(generator.counts().customers), timer.elapsed() / 1000.0,
                 qPrintable(file));
    // QFile::rename refuses an existing target, so a file finished by another run in the meantime
    // makes it fail; that case counts as success.
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        // Another run may have finished the same file meanwhile.
        if (QFileInfo(file).isFile())
            return true;
        if (error)
            *error = u"cannot rename "_s + part + u" to "_s + file;
        return false;
    }
    return true;
}

QString prepare(const ShopSize &size)
{
    const QString file = fileFor(size);
    QString error;
    if (!ensure(size, file, &error)) {
        std::fprintf(stderr, "cannot generate the shop: %s\n", qPrintable(error));
        return QString();
    }
    return file;
}

bool open(QSqlDatabase &cn, const QString &connection, const QString &cache, const QString &file, QString *error)
{
    // When file is the cache itself the copy is skipped, and anything the run writes goes into the
    // cache.
    if (file != cache) {
        QFile::remove(file);
        if (!QFile::copy(cache, file)) {
            if (error)
                *error = u"cannot copy "_s + cache;
            return false;
        }
        // The copy gets owner read and write so the run can write to it.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    cn = NewConnection(connection);
    if (!OpenAdoConnection(cn, file, password())) {
        if (error)
            *error = u"cannot open "_s + file;
        return false;
    }
    return true;
}

}
