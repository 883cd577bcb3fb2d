#pragma once

// The generated shop of the benchmarks, made once into a cache file under
// the temporary folder and reused by every later run.

#include "bench/shopgen/ShopGenerator.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace ShopCache {

// The password of the cached shops.
QString password();
// The last day with sales is fixed, so that the same size and seed always
// give the same file, whatever day the benchmark runs.
inline const QDate kLastDay(2026, 3, 15);

// The default shop, stretched by NURIBIT_BENCH_SALE_LINES when it is set.
ShopSize sizeFromEnvironment();

// The name carries the size, the seed and a digest of the schema, so that a
// changed schema (a new index, say) gets a new file instead of an old one.
QString fileFor(const ShopSize &size);

// Generates the cache file unless it is there. The file appears under its
// name only when complete, so an interrupted run never leaves a half shop
// to be reused.
bool ensure(const ShopSize &size, const QString &file, QString *error);

// The cache file of the size, generated unless it is there; an empty name,
// the reason printed, when it cannot be made. What a benchmark's main does
// first.
QString prepare(const ShopSize &size = sizeFromEnvironment());

// Opens the shop at file on a new connection of that name, as the program
// opens its main database. A file other than the cache is first made a
// fresh copy of it, so that what a run writes never reaches the cache.
bool open(QSqlDatabase &cn, const QString &connection, const QString &cache, const QString &file, QString *error);

}
