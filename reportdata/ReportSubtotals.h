#pragma once

#include <QList>
#include <QVariantList>

#include <QString>
#include <functional>

// The labels of the rows a report makes itself (the grid shows the same).
inline const QString kReportSubTotalLabel = QStringLiteral("[소 계]");
inline const QString kReportTotalLabel = QStringLiteral("[합 계]");

// The subtotal rule of the reports made row by row: after each run of two or
// more rows with the same value in keyIndex, the row made from the run; a
// run of one row gets none, and when every row shares one key there are
// none at all. subtotalRows receives the 0-based positions of the rows made.
using SubtotalMaker = std::function<QVariantList(const QList<QVariantList> &run)>;
QList<QVariantList> WithSubtotals(const QList<QVariantList> &rows, int keyIndex, const SubtotalMaker &make,
                                  QList<int> *subtotalRows = nullptr);
