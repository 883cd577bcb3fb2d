// The lists the combo and list boxes offer, read without a box: each
// source's rows in code order, a kind narrowing the people, Null codes and
// names as they are, and a query that cannot be opened.

#include "records/ComboSources.h"
#include "records/modCommonData.h"
#include "tests/testkit/RecordFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class ComboSourcesTest : public RecordTest
{
protected:
    // "code name" of every row the source reads.
    QStringList rowsOf(const ComboSources::Source &source)
    {
        const auto rows = ComboSources::ReadRows(source.sql, source.params);
        EXPECT_TRUE(rows.has_value());
        QStringList out;
        for (const ComboSources::Row &row : rows.value_or(QList<ComboSources::Row>{}))
            out << (row.code.isNull() ? u"null"_s : row.code.toString()) + u' ' + row.name;
        return out;
    }
    // The rows of the table's own shop (the rows a new database holds
    // come first; the test's rows have high codes).
    static QStringList mine(const QStringList &rows)
    {
        QStringList out;
        for (const QString &row : rows) {
            if (row.section(u' ', 0, 0).toInt() >= 90)
                out << row;
        }
        return out;
    }
};

} // namespace

TEST_F(ComboSourcesTest, EachSourceListsItsRowsInCodeOrder)
{
    exec(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명) VALUES (92, 1, '나 공급처'), (91, 0, '가 손님'), (93, 0, NULL)"_s);
    exec(u"INSERT INTO 직원 (직원코드, 직원구분, 직원명) VALUES (95, 1, '실장'), (94, 0, '디자이너')"_s);
    insertProduct(97, u"샴푸"_s, false, 0, 0);
    insertProduct(96, u"커트"_s, true, 0, 0);
    exec(u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (99, 'VIP'), (98, '단골')"_s);

    struct Case {
        const char *what;
        ComboSources::Source source;
        QStringList expected;
    };
    const Case cases[] = {
        {"every party", ComboSources::Clients(-1), {u"91 가 손님"_s, u"92 나 공급처"_s, u"93 "_s}},
        {"customers", ComboSources::Clients(0), {u"91 가 손님"_s, u"93 "_s}},
        {"suppliers", ComboSources::Clients(1), {u"92 나 공급처"_s}},
        {"every staff member", ComboSources::Staff(-1), {u"94 디자이너"_s, u"95 실장"_s}},
        {"staff of kind 1", ComboSources::Staff(1), {u"95 실장"_s}},
        {"products", ComboSources::Products(), {u"96 커트"_s, u"97 샴푸"_s}},
        {"customer levels", ComboSources::ClientLevels(), {u"98 단골"_s, u"99 VIP"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mine(rowsOf(c.source)), c.expected);
    }
    // Never the built-in product 0.
    for (const QString &row : rowsOf(ComboSources::Products()))
        EXPECT_GT(row.section(u' ', 0, 0).toInt(), 0) << row.toStdString();
    EXPECT_EQ(rowsOf({SaleTypeQuery(), {}}).size(), scalar(u"SELECT COUNT(*) FROM 매출구분"_s).toInt());
}

TEST_F(ComboSourcesTest, NullCodesStayNullAndAQueryThatDoesNotOpenIsTold)
{
    EXPECT_EQ(rowsOf({u"SELECT NULL, NULL"_s, {}}), QStringList{u"null "_s});

    msg.expect(u"MsgError"_s, u"자료를 찾는 중 오류가 발생했습니다."_s);
    EXPECT_FALSE(ComboSources::ReadRows(u"SELEC 1, 2"_s, {}).has_value());
    EXPECT_EQ(msg.pending(), 0);
}
