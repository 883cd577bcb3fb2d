#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A report's SQL and the values bound to its '?' placeholders, in order.
struct ReportQuery {
    QString sql;
    QVariantList params;

    // Narrows the query to rows whose column holds value, when the filter
    // applies: " AND column = ?" with the value bound.
    void andEquals(bool applies, const QString &column, const QVariant &value)
    {
        if (!applies || column.isEmpty())
            return;
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
        params << value;
    }

    // " ORDER BY" the expressions, each ascending with Null before every
    // value: SQLite's own order, which PostgreSQL gives only when asked.
    static QString orderBy(const QStringList &exprs)
    {
        return QStringLiteral(" ORDER BY ") + exprs.join(QStringLiteral(" NULLS FIRST, "))
               + QStringLiteral(" NULLS FIRST");
    }
};
