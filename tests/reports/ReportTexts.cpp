/*
 * Turns report rows into text rows by each column's declared type through ReportCellText, whether
 * the rows come from a ReportTable or from a query.
 */
#include "tests/reports/ReportTexts.h"

#include "records/modAdoDB.h"
#include "reportdata/ReportCellText.h"

#include <gtest/gtest.h>

ReportTextRows ReportTableTexts(const ReportTable &table)
{
    ReportTextRows rows;
    for (const QVariantList &values : table.rows) {
        QStringList row;
        for (int i = 0; i < table.columns.size(); ++i)
            row << ReportCellText(values.value(i), table.columns[i].type);
        rows << row;
    }
    return rows;
}

ReportTextRows ReportQueryTexts(const QSqlDatabase &cn, const ReportQuery &q, const ReportColumns &columns)
{
    ReportTextRows rows;
    RecordsetPtr rs;
    EXPECT_TRUE(OpenAdoRecordset(cn, rs, q.sql, q.params)) << q.sql.toStdString();
    // An unopened recordset has already failed the test; no rows come back.
    if (!rs)
        return rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i)
            row << ReportCellText(rs->value(i), columns[i].type);
        rows << row;
    }
    return rows;
}
