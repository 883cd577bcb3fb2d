#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The query of a list or picker grid: its SQL, the values bound into it, and
// which result columns (0-based) hold money, which are read through Money
// so the grid shows amounts in won whatever form the column stores.
struct ListQuery {
    QString sql;
    QVariantList params;
    QList<int> moneyColumns;
};

// Every row of the query as texts, ready for a grid: Null as "", numbers in
// plain form, money columns as Money's plain text. No value when the query
// could not be opened or its rows stopped coming (the recordset routine
// has told the user).
std::optional<QList<QStringList>> LoadListRows(const QSqlDatabase &cn, const ListQuery &query);

// The text for "column LIKE ? ESCAPE '\'" that finds text anywhere in the
// column (contains) or at its end (endsWith), with '%', '_' and '\' in the
// text matching themselves.
QString LikeContains(const QString &text);
QString LikeEndsWith(const QString &text);
// The ESCAPE clause that goes with those patterns.
inline const QString kLikeEscape = QStringLiteral(" ESCAPE '\\'");
// "column LIKE ? ESCAPE '\'" on the main database, blind to the letter case
// of Latin letters on either engine (DbEngine::likeOperator).
QString LikeCondition(const QString &column);

// True when the whole text reads as a number: digits with an optional sign,
// decimal point and thousands separators ("12", "-1,234.5"); blanks around
// it are allowed, an empty text is not a number.
bool IsNumericText(const QString &text);
// The number such a text reads as (0 when it is none).
double NumericTextValue(const QString &text);
