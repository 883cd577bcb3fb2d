#pragma once

// A generated shop kept between benchmark runs: generated once into a file
// of the temporary folder named by its size, seed, last day and a digest of
// the schema, and copied into a scratch folder for each run, so that what a
// run writes never reaches the cache.

#include "bench/shopgen/ShopGenerator.h"

#include <QString>

namespace ShopCache {

// The cache file of a shop; a changed schema (a new index, say) gets a new
// file instead of an old one.
QString fileFor(const ShopSize &size);

// Generates the cache file with the password unless it is there. The file
// appears under its name only when complete, so an interrupted run never
// leaves a half shop to be reused.
bool ensure(const ShopSize &size, const QString &file, const QString &password, QString *error);

// The default shop, stretched by NURIBIT_BENCH_SALE_LINES, ending on a fixed
// day so that the same size and seed always give the same file.
ShopSize sizeFromEnvironment();

}
