// The queries of the customer windows and of the postal search, run against
// a real database without any window: the customer list, the picker's four
// search forms, the postal search and the postal list import.

#include "records/CClient.h"
#include "records/ClientQueries.h"
#include "records/PostConnection.h"
#include "records/PostQueries.h"
#include "tests/testkit/RecordFixture.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;
using namespace recordtest;

namespace {

// One customer or supplier to create through add(); the test cases give only the leading fields
// they need and leave the rest at their defaults.
struct Party {
    // The figures left out of a case are empty.
    Party(QString name, int kind = 0, QString shortName = {}, QStringList tels = {}, QString addr2 = {},
          QString barcode = {}, Money balance = {}, int level = 0)
        : name(std::move(name)), kind(kind), shortName(std::move(shortName)), tels(std::move(tels)),
          addr2(std::move(addr2)), barcode(std::move(barcode)), balance(balance), level(level)
    {
    }

    QString name;
    // Passed to setFldSection. The list and search queries filter on it, and the cases use 0 for
    // customers and 1 for the one supplier.
    int kind = 0;
    QString shortName;
    QStringList tels;      // 전화번호1 ... in order
    QString addr2;
    QString barcode;
    Money balance;
    // Passed to setFldLevel. The second argument of ClientListQuery narrows the list to this
    // value.
    int level = 0;
};

class ClientQueries : public ProgramTest
{
protected:
    // Every add() and query below goes through g_cnMain, so a failed open ends the test here
    // instead of failing each query.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }

    // Saves a CClient built from the party and returns its new code. The short name falls back to
    // the full name, and every party gets the same first address line, so expected addresses read
    // that line, a space and addr2.
    int add(const Party &p)
    {
        CClient c;
        c.setFldName(p.name);
        c.setFldShortName(p.shortName.isEmpty() ? p.name : p.shortName);
        c.setFldSection(p.kind);
        c.setFldLevel(p.level);
        c.setFldMoneyLeftBegin(p.balance);
        c.setFldAddr1(u"서울 강남구"_s);
        c.setFldAddr2(p.addr2);
        c.setFldBcode(p.barcode);
        // Index i of tels goes to the (i+1)-th telephone field. An empty string therefore keeps a
        // later number in its own slot, as when a party's only number sits in the sixth field.
        void (CClient::*setTel[6])(const QString &) = {&CClient::setFldTel1, &CClient::setFldTel2, &CClient::setFldTel3,
                                                       &CClient::setFldTel4, &CClient::setFldTel5, &CClient::setFldTel6};
        for (int i = 0; i < p.tels.size(); ++i)
            (c.*setTel[i])(p.tels[i]);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning int; a
        // failed save is reported and the code is still returned.
        EXPECT_TRUE(c.Save(true));
        return c.fldCode();
    }

    // Gathers one column of every row. A query that failed (nullopt) gives an empty list, and a
    // short row gives an empty string through value(), so either case fails the comparison rather
    // than crashing.
    static QStringList column(const std::optional<QList<QStringList>> &rows, int col)
    {
        QStringList out;
        if (rows) {
            for (const QStringList &r : *rows)
                out << r.value(col);
        }
        return out;
    }
};

TEST_F(ClientQueries, ListByKindAndLevelWithBalancesInWon)
{
    // Three parties: a kind-0, level-0 one with a 1500-won balance; a kind-0, level-1 one; and a
    // kind-1 one with a negative balance.
    const int a = add({u"가나미용"_s, 0, {}, {u"02-111-2222"_s}, u"1층"_s, {}, Money::fromWon(1500), 0});
    const int b = add({u"다라헤어"_s, 0, {}, {}, {}, {}, Money::fromUnits(12345), 1});
    add({u"마바상사"_s, 1, {}, {}, {}, {}, Money::fromWon(-70), 0});

    // Kind 0 and any level, so the supplier is left out and two rows remain.
    auto all = LoadListRows(g_cnMain, ClientListQuery(0, std::nullopt));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2);
    // Column 6 is the balance and column 8 joins both address lines with a space ("서울 강남구" + " " +
    // "1층").
    EXPECT_EQ((*all)[0], (QStringList{QString::number(a), u"가나미용"_s, u"가나미용"_s, u"02-111-2222"_s, QString(),
                                      u"일반"_s, u"1500"_s, u"0"_s, u"서울 강남구 1층"_s}));
    // 12345 units come back as "1.2345", and 1500 won as "1500", so the column is formatted from
    // Money.
    EXPECT_EQ((*all)[1][6], u"1.2345"_s) << "money is read through Money, not as the stored number";

    // Level 1 within kind 0 leaves only b.
    EXPECT_EQ(column(LoadListRows(g_cnMain, ClientListQuery(0, 1)), 0), QStringList{QString::number(b)});
    EXPECT_EQ(column(LoadListRows(g_cnMain, ClientListQuery(1, std::nullopt)), 1), QStringList{u"마바상사"_s});
    EXPECT_EQ(column(LoadListRows(g_cnMain, ClientListQuery(1, std::nullopt)), 6), QStringList{u"-70"_s});
}

// The picker's search forms. Every value is bound, so quotes, '%' and '_'
// match themselves.
TEST_F(ClientQueries, PickerSearchForms)
{
    const int hong = add({u"홍길동"_s, 0, u"길동"_s, {u"010-1234-5678"_s}, u"101호"_s});
    add({u"O'Brien 미용"_s, 0, u"오브"_s, {QString(), u"02-555-1234"_s}});
    const int sale = add({u"50% 할인"_s, 0, u"할인"_s, {}, u"12동"_s});
    add({u"a_b"_s, 0, u"ab"_s});
    add({u"김철수"_s, 0, {}, {{}, {}, {}, {}, {}, u"031-777-5678"_s}, {}, u"8801"_s});
    add({u"12번가"_s, 0, {}, {}, {}, u"A100"_s});
    add({u"홍길동상사"_s, 1, {}, {u"010-1234-5678"_s}});
    add({u"ab%cd"_s, 0});

    struct Case {
        QString text;
        int filter;
        bool barcode;
        bool callerId;
        QStringList names;
    };
    // Each case lists the names in the order the query must return them. An empty text lists every
    // party of the filter's kind.
    const QList<Case> cases = {
        {QString(), 0, false, false,
         {u"12번가"_s, u"50% 할인"_s, u"O'Brien 미용"_s, u"a_b"_s, u"ab%cd"_s, u"김철수"_s, u"홍길동"_s}},
        {QString(), 1, false, false, {u"홍길동상사"_s}},
        {u"길동"_s, 0, false, false, {u"홍길동"_s}},
        {u"101"_s, 0, false, false, {u"홍길동"_s}},
        {u"'"_s, 0, false, false, {u"O'Brien 미용"_s}},
        {u"O'Brien"_s, 0, false, false, {u"O'Brien 미용"_s}},
        {u"%"_s, 0, false, false, {u"50% 할인"_s, u"ab%cd"_s}},
        {u"_"_s, 0, false, false, {u"a_b"_s}},
        {u"b%c"_s, 0, false, false, {u"ab%cd"_s}},
        // a short number: names and address details containing it, or the code
        {u"12"_s, 0, false, false, {u"12번가"_s, u"50% 할인"_s}},
        {QString::number(sale), 0, false, false, {u"50% 할인"_s}},
        // four digits or more: telephone endings (any of the six), not the middle
        {u"5678"_s, 0, false, false, {u"김철수"_s, u"홍길동"_s}},
        {u"1234"_s, 0, false, false, {u"O'Brien 미용"_s}},
        {u"01012345678"_s, 0, false, true, {u"홍길동"_s}},
        {u"01012345678"_s, 0, false, false, {}},
        {u"01012345678"_s, 1, false, true, {u"홍길동상사"_s}},
        {u"0212345678"_s, 0, false, true, {u"홍길동"_s}},
        // barcodes only while barcode input is on
        {u"8801"_s, 0, true, false, {u"김철수"_s}},
        {u"8801"_s, 0, false, false, {}},
        {u"A100"_s, 0, true, false, {u"12번가"_s}},
        {u"A100"_s, 0, false, false, {}},
    };
    // ASSERT stops at the first query that cannot be opened; a wrong list only marks that case and
    // the loop goes on.
    for (const Case &c : cases) {
        const auto rows = LoadListRows(g_cnMain, ClientSearchQuery(c.text, c.filter, c.barcode, c.callerId));
        ASSERT_TRUE(rows) << c.text.toStdString();
        EXPECT_EQ(column(rows, 1), c.names) << "search '" << c.text.toStdString() << "' filter " << c.filter
                                            << (c.callerId ? " caller id" : "");
    }
    // The picker row has five columns: code, name, short name, joined address and first telephone.
    const auto one = LoadListRows(g_cnMain, ClientSearchQuery(u"길동"_s, 0, false, false));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->value(0), (QStringList{QString::number(hong), u"홍길동"_s, u"길동"_s, u"서울 강남구 101호"_s,
                                          u"010-1234-5678"_s}));
}

TEST_F(ClientQueries, NumericTexts)
{
    // Thousands commas, a sign, a leading dot and surrounding spaces are accepted. A letter, an
    // inner dash or an inner space makes the text non-numeric, and a non-numeric text has the
    // value 0.
    const struct {
        QString text;
        bool numeric;
        double value;
    } cases[] = {
        {u"12"_s, true, 12}, {u"-1,234.5"_s, true, -1234.5}, {u" 7 "_s, true, 7}, {u".5"_s, true, 0.5},
        {QString(), false, 0}, {u"12a"_s, false, 0}, {u"010-1234"_s, false, 0}, {u"1 2"_s, false, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(NumericTextValue(c.text), c.value) << c.text.toStdString();
    }
}

// ---- the postal database --------------------------------------------------------

class PostList : public ProgramTest
{
protected:
    // WriteOnly truncates, so reusing a name (bad.txt below) replaces the earlier contents.
    QString writeList(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder->file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Reads through its own "postcheck" connection, with each row joined by '|'. The handle is
    // reset before removeDatabase so that Qt does not report the connection as still in use; a
    // database that does not open yields an empty list.
    static QStringList codes(const QString &text)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"postcheck"_s);
        db.setDatabaseName(PostDatabaseFile());
        QStringList out;
        if (db.open()) {
            auto rows = LoadListRows(db, PostSearchQuery(text));
            if (rows) {
                for (const QStringList &r : *rows)
                    out << r.join(u'|');
            }
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"postcheck"_s);
        return out;
    }
};

TEST_F(PostList, ImportsUtf8AndCp949AndSearchesByTownOrCode)
{
    // Covers a byte-order mark, a CRLF ending, a blank line, a comma-separated line, an empty last
    // field and a code with a dash; only the blank line is not counted, giving 4 rows.
    const QString utf8 = u"\uFEFF135080\t서울\t강남구\t역삼동\t1~100\r\n"
                         u"\n"
                         u"135081,서울,강남구,역삼1동,101~200\n"
                         u"612020\t부산\t해운대구\t우동\t\n"
                         u"1350-99\t서울\t강남구\tO'동\t\n"_s;
    int rows = 0;
    QString error;
    ASSERT_TRUE(ImportPostList(PostDatabaseFile(), writeList(u"post.txt"_s, utf8.toUtf8()), &rows, &error))
        << error.toStdString();
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(codes(u"역삼"_s), (QStringList{u"135080|서울|강남구|역삼동|1~100"_s, u"135081|서울|강남구|역삼1동|101~200"_s}));
    EXPECT_EQ(codes(u"612"_s), QStringList{u"612020|부산|해운대구|우동|"_s});
    // The "O'동" entry exists, yet "'" alone matches nothing.
    EXPECT_EQ(codes(u"'"_s), QStringList{}) << "a text beginning with a sign searches the postal code";
    EXPECT_EQ(codes(u"O'"_s).size(), 0);
    // An empty text lists all four entries.
    EXPECT_EQ(codes(QString()).size(), 4);

    // A CP949 list replaces the entries.
    QStringEncoder cp949("windows-949");
    QByteArray bytes;
    if (cp949.isValid()) {
        bytes = cp949.encode(u"100011\t서울\t중구\t명동\t1\n"_s);
    } else {
        // "명동" etc. by hand when Qt has no CP949 codec.
        bytes = QByteArray("100011\t") + QByteArray::fromHex("bcadbff0") + '\t' + QByteArray::fromHex("c1dfb1b8")
                + '\t' + QByteArray::fromHex("b8edb5bf") + "\t1\n";
    }
    // A second import replaces the earlier entries, so only the one new row is left.
    ASSERT_TRUE(ImportPostList(PostDatabaseFile(), writeList(u"post949.txt"_s, bytes), &rows, &error))
        << error.toStdString();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(codes(QString()), QStringList{u"100011|서울|중구|명동|1"_s});
}

TEST_F(PostList, MalformedListIsRefusedWithItsLineAndChangesNothing)
{
    int rows = 0;
    QString error;
    ASSERT_TRUE(ImportPostList(PostDatabaseFile(), writeList(u"good.txt"_s, "135080\tA\tB\tC\tD\n"), &rows, &error));

    // Each bad list must be refused with a message naming the failing line (N번째 줄). The blank line
    // still counts, which makes "12a456" the third line. A missing field, an empty fourth field, a
    // sixth field or a 0xb0 byte that is not valid UTF-8 is each refused.
    const struct {
        QByteArray text;
        QString where;
    } bad[] = {
        {"135080\tA\tB\tC\tD\n135081\tA\tB\tC\n", u"2번째 줄"_s},
        {"135080\tA\tB\tC\tD\n\n12a456\tA\tB\tC\tD\n", u"3번째 줄"_s},
        {"135080\tA\tB\t\tD\n", u"1번째 줄"_s},
        {"135080\tA\tB\tC\tD\tE\n", u"1번째 줄"_s},
        {"135080\tA\tB\t\xb0\tD\n", u"UTF-8"_s},
    };
    for (const auto &b : bad) {
        error.clear();
        EXPECT_FALSE(ImportPostList(PostDatabaseFile(), writeList(u"bad.txt"_s, b.text), &rows, &error));
        EXPECT_TRUE(error.contains(b.where)) << error.toStdString();
        // After every refusal the single entry from good.txt is still there.
        EXPECT_EQ(codes(QString()), QStringList{u"135080|A|B|C|D"_s}) << "the database stays as it was";
    }
}

// A search window's own connection: opened once, searched, and gone with
// it; a file that is no database is told as the connection routine tells it.
TEST_F(PostList, ASearchWindowsConnectionSearchesAndGoesWithIt)
{
    const QByteArray list = "135080\t서울\t강남구\t역삼동\t1\n612020\t부산\t해운대구\t중동\t\n";
    ASSERT_TRUE(ImportPostList(PostDatabaseFile(), writeList(u"list.txt"_s, list), nullptr, nullptr));
    // Snapshot taken so the next lines can check that PostConnection adds exactly one connection
    // and removes it when it leaves scope.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        PostConnection post;
        ASSERT_TRUE(post.open(PostDatabaseFile()));
        // A second open on an open connection succeeds and adds no further connection name, as the
        // next line checks.
        ASSERT_TRUE(post.open(PostDatabaseFile())) << "open already";
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
        const auto rows = post.search(u"중동"_s);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, (QList<QStringList>{{u"612020"_s, u"부산"_s, u"해운대구"_s, u"중동"_s, QString()}}));
        // An empty search lists both entries.
        EXPECT_EQ(post.search(QString()).value_or(QList<QStringList>{}).size(), 2);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);

    PostConnection broken;
    // The warning is registered before the open that must raise it; pending() of 0 afterwards
    // shows it was raised.
    msg.expect(u"MsgWarn"_s, u"DB 연결 실패"_s);
    // A 4096-byte file of 'x' is not a database, so open returns false.
    EXPECT_FALSE(broken.open(writeList(u"notadb.db"_s, QByteArray(4096, 'x'))));
    EXPECT_EQ(msg.pending(), 0);
}

TEST(PostCodes, SixCharacterCodesGetTheirDash)
{
    // A six-character code gets a dash after its third character, a dashed code stays unchanged,
    // and a five-character code is left as it is.
    EXPECT_EQ(FormatZipCode(u"135080"_s), u"135-080"_s);
    EXPECT_EQ(FormatZipCode(u"135-080"_s), u"135-080"_s);
    EXPECT_EQ(FormatZipCode(u"06236"_s), u"06236"_s);
}

}
