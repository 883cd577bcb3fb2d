/*
 * Builds the list statements for the combo boxes and reads their rows on the main connection.
 * Clients and Staff share people(), which adds a bound kind filter unless the kind is -1. ReadRows
 * keeps the code and name of each row and returns nothing at all when the read fails.
 */
#include "records/ComboSources.h"

#include "records/Connections.h"
#include "records/modAdoDB.h"

using namespace Qt::StringLiterals;

namespace {

// A table of people and the columns its lists read.
struct PeopleTable {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString kindColumn;
};

ComboSources::Source people(const PeopleTable &people, int kind)
{
    ComboSources::Source source{u"SELECT "_s + people.codeColumn + u","_s + people.nameColumn + u" FROM "_s
                                    + people.table,
                                {}};
    // Only -1 means every kind. Any other value filters, and a kind that no row has gives an empty
    // list.
    if (kind != -1) {
        source.sql += u" WHERE "_s + people.kindColumn + u" = ?"_s;
        source.params << kind;
    }
    source.sql += u" ORDER BY "_s + people.codeColumn;
    return source;
}

}

ComboSources::Source ComboSources::Clients(int kind)
{
    return people({u"고객"_s, u"고객코드"_s, u"고객명"_s, u"고객구분"_s}, kind);
}

ComboSources::Source ComboSources::Staff(int kind)
{
    return people({u"직원"_s, u"직원코드"_s, u"직원명"_s, u"직원구분"_s}, kind);
}

ComboSources::Source ComboSources::Products()
{
    return {u"SELECT 상품코드, 상품명 FROM 상품 WHERE 상품코드 > 0 ORDER BY 상품코드"_s, {}};
}

ComboSources::Source ComboSources::ClientLevels()
{
    return {u"SELECT 등급코드, 등급명 FROM 고객등급 ORDER BY 등급코드"_s, {}};
}

std::optional<QList<ComboSources::Row>> ComboSources::ReadRows(const QString &sql, const QVariantList &params)
{
    QList<Row> rows;
    // The callback returns true to keep reading. When ReadAdoRows reports failure, the rows
    // already gathered are thrown away.
    if (!ReadAdoRows(g_cnMain, sql, params, [&rows](const AdoRecordset &row) {
            rows.append({row.value(0), NullToStr(row.value(1))});
            return true;
        }))
        return std::nullopt;
    return rows;
}
