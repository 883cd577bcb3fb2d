#pragma once

// The floor of a list or search: its SELECT read with a prepared
// forward-only statement, every value read as text. Header only: it needs
// Google Benchmark, which only the benchmark programs link.

#include "records/ListQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

inline int bareSelect(const QSqlDatabase &cn, const ListQuery &query)
{
    QSqlQuery q(cn);
    q.setForwardOnly(true);
    q.prepare(query.sql);
    for (const QVariant &v : query.params)
        q.addBindValue(v);
    q.exec();
    int rows = 0;
    const int cols = q.record().count();
    while (q.next()) {
        for (int c = 0; c < cols; ++c)
            benchmark::DoNotOptimize(q.value(c).toString());
        ++rows;
    }
    return rows;
}
