/*
 * Opens the two databases of the report benchmarks: the cached shop, used in place, and a fresh
 * report database made from the schema's template.
 */
#include "bench/benchkit/ReportShop.h"

#include "bench/shopgen/ShopCache.h"
#include "engine/DbEngine.h"
#include "records/AdoConnection.h"
#include "records/modSchema.h"
#include "shell/Globals.h"

#include <cstdio>

using namespace Qt::StringLiterals;

bool OpenReportShop(const QString &cache, const QString &folder)
{
    const QString reportFile = folder + u"/dbReport.db"_s;
    QString error;
    // The cache path is passed as both file arguments. Either failure prints the same error and
    // returns before the report connection is made.
    if (!ShopCache::open(g_cnMain, u"main"_s, cache, cache, &error)
        || !Schema::createReportTemplate(reportFile, &error)) {
        std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(error));
        return false;
    }
    g_cnReport = NewConnection(u"report"_s);
    // A failure here returns false without printing.
    if (!OpenAdoConnection(g_cnReport, reportFile, QString()))
        return false;
    // As the program opens its per-run copy: the work tables need no fsync.
    DbEngine::setScratchWrites(g_cnReport, DbEngine::Scratch::WorkTables);
    return true;
}
