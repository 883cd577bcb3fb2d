#pragma once

// The generated shop of the benchmarks, made once into a cache file under
// the temporary folder and reused by every later run.

#include "bench/shopgen/ShopGenerator.h"

#include <QDate>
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

}
