// Every list of rows is read whole or not at all: rows that stop coming
// part-way are no list, never the rows before the failure, and the failure
// is told once in the program's words - as a read that fails as it opens
// is. On the server a read fails as it opens rather than part-way (the
// driver takes the whole result first); either is no list.

#include "records/ComboSources.h"
#include "records/ListQuery.h"
#include "records/Connections.h"
#include "records/modAdoDB.h"
#include "records/writeunit/FailedReads.h"
#include "tests/testkit/RecordFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

class RowLists : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        for (int code = 91; code <= 95; ++code)
            ASSERT_TRUE(exec(u"INSERT INTO 직원 (직원코드, 직원구분, 직원명) VALUES (?, 0, ?)"_s,
                             {code, u"직원"_s + QString::number(code)}));
    }
    // The staff from 91 on; the names of those past the code bound cannot
    // be computed (past the 64-bit range). Unsorted, so that SQLite
    // computes each row as it steps to it (a sort computes them all as the
    // query opens, as the server may).
    static QString staffFailingPast()
    {
        return u"SELECT 직원코드, CASE WHEN 직원코드 > ? THEN CAST(ABS(직원코드 - 직원코드 - 9223372036854775807 - 1) "_s
               u"AS TEXT) ELSE 직원명 END FROM 직원 WHERE 직원코드 >= 91"_s;
    }
};

// A reader of rows: the number of rows it hands on (nullopt: no list).
using Reader = std::function<std::optional<qsizetype>(const QString &sql, const QVariantList &params)>;

} // namespace

TEST_F(RowLists, ARowListReadInPartIsNoListAndIsToldOnce)
{
    struct Source {
        const char *what;
        Reader read;
        bool told = true;       // the reader tells the failure; else its caller does, in its words
    };
    const Source sources[] = {
        {"the combo and list boxes' rows", [](const QString &sql, const QVariantList &params) {
             const auto rows = ComboSources::ReadRows(sql, params);
             return rows ? std::optional<qsizetype>(rows->size()) : std::nullopt;
         }},
        {"a list or picker grid", [](const QString &sql, const QVariantList &params) {
             const auto rows = LoadListRows(g_cnMain, {sql, params, {}});
             return rows ? std::optional<qsizetype>(rows->size()) : std::nullopt;
         }},
        {"the recordsets' reader", [](const QString &sql, const QVariantList &params) {
             qsizetype count = 0;
             const bool whole = ReadAdoRows(g_cnMain, sql, params, [&count](const AdoRecordset &) {
                 ++count;
                 return true;
             });
             return whole ? std::optional<qsizetype>(count) : std::nullopt;
         }},
        {"a statement its caller ran itself (the shop move)",
         [](const QString &sql, const QVariantList &params) {
             QSqlQuery q(g_cnMain);
             q.setForwardOnly(true);
             q.prepare(sql);
             for (const QVariant &value : params)
                 q.addBindValue(value);
             qsizetype count = 0;
             const bool whole = q.exec() && ReadQueryRows(q, [&count](const QSqlQuery &) {
                 ++count;
                 return true;
             });
             EXPECT_EQ(whole, !q.lastError().isValid()) << "the query says why";
             return whole ? std::optional<qsizetype>(count) : std::nullopt;
         },
         false},
    };
    const struct {
        const char *where;
        int failPast;
    } failures[] = {{"from the first row", 0}, {"part-way, after three rows", 93}};

    for (const Source &source : sources) {
        SCOPED_TRACE(source.what);
        msg.clear();
        EXPECT_EQ(source.read(staffFailingPast(), {100}), 5) << "read whole";
        EXPECT_EQ(msg.boxes().size(), 0);
        for (const auto &failure : failures) {
            SCOPED_TRACE(failure.where);
            msg.clear();
            if (source.told)
                msg.expect(u"MsgError"_s, kReadFailedText);
            const FailedReads failed;
            const std::optional<qsizetype> rows = source.read(staffFailingPast(), {failure.failPast});
            EXPECT_FALSE(rows.has_value()) << rows.value_or(-1) << " rows shown as the list";
            EXPECT_EQ(failed.any(), source.told) << "counted as a read that failed where it is told";
            EXPECT_EQ(msg.pending(), 0);
            EXPECT_EQ(msg.boxes().size(), source.told ? 1 : 0) << "one failure, one box";
        }
    }
}
