#pragma once

#include "reportdata/ReportColumn.h"

#include <QString>

// The period of a report: the two date texts "YYYY-MM-DD" as the date boxes
// hold them, an inclusive text range. A first date after the last selects
// no row.
struct ReportPeriod {
    QString from;
    QString to;
};

// How the period totals group their rows.
enum class ReportGrouping { Day = 0, Month = 1, Year = 2 };

// The grouping key of a date column: the date itself, "YYYY-MM" or "YYYY".
QString GroupKeyExpr(const QString &dateColumn, ReportGrouping grouping);

// The label a grouping key is shown with: by day "2024-02-01 (목)" (the
// weekday in Korean, whatever the machine's language; a key that does not
// read as a date stays as it is), by month and year the key itself.
QString GroupLabel(const QString &key, ReportGrouping grouping);
QString DayLabel(const QString &date);

// Calendar-month boundaries between the two dates, days ignored
// ((to-year x 12 + to-month) - (from-year x 12 + from-month)); 0 when a
// date does not read.
int MonthBoundaries(const ReportPeriod &period);

// Whether a view asks "기간확인" first: grouping by day over more than two
// month boundaries.
bool AsksPeriodQuestion(ReportGrouping grouping, const ReportPeriod &period);

// The question, as the user reads it.
QString PeriodQuestionText();
inline const QString kPeriodQuestionTitle = QStringLiteral("기간확인");

// The codes of the filter boxes as GetCmbCode reads them (-1 blank, 0 a
// text without a code). A party filter applies from code 1, a product or
// staff filter from code 0 (the built-in "none" row).
struct ReportFilters {
    int client = -1;
    int product = -1;
    int employe = -1;
    int saleType = -1;      // the category code; -1 all

    static bool partyApplies(int code) { return code > 0; }
    static bool codeApplies(int code) { return code >= 0; }
};
