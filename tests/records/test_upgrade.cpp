// The schema upgrade: older main databases brought to the current schema at
// start, with their rows and relations.

#include "platform/InstallSettings.h"
#include "records/DaoDatabase.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "records/modDBUpgrade.h"
#include "records/modReportDB.h"
#include "records/modSchema.h"
#include "records/Connections.h"
#include "tests/testkit/UpgradeFixtures.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/SqlValue.h"

#include <QFile>
#include <QLockFile>
#include <QSqlQuery>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Both notices are compared in full, CR-LF pairs included.
const QString kAnnounce = u"데이터베이스가 업그레이드 되었습니다.\r\n\r\n곧 업그레이드 작업이 진행 됩니다."_s;
const QString kCompleted = u"업그레이드가 완료되었습니다.\r\n\r\n프로그램을 다시 시작해 주세요."_s;

// Gives the prepare error, or else the exec error. The type is NoError only when both steps
// succeed, so callers can tell a foreign-key refusal from other failures.
QSqlError execError(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return q.lastError();
    for (const QVariant &v : params)
        q.addBindValue(v);
    q.exec();
    return q.lastError();
}

bool run(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    return execError(db, sql, params).type() == QSqlError::NoError;
}

// Ordered by cid, which is the declaration order, the same order SELECT * uses. A missing table
// gives an empty list.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    q.prepare(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s);
    q.addBindValue(table);
    q.exec();
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Leaves out SQLite's own tables, such as sqlite_sequence and sqlite_stat1, with '!' escaping the
// underscore. 접속암호 is dropped so that databases with and without it compare alike.
QStringList userTables(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    q.prepare(u"SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE ? ESCAPE ? ORDER BY name"_s);
    q.addBindValue(u"table"_s);
    q.addBindValue(u"sqlite!_%"_s);
    q.addBindValue(u"!"_s);
    q.exec();
    while (q.next())
        names << q.value(0).toString();
    names.removeAll(u"접속암호"_s);   // the password record is optional
    return names;
}

// Every table, column (type, Null rule, default, key), relation and index of
// a database, one line each, sorted.
QStringList schemaShape(const QSqlDatabase &db)
{
    QStringList lines;
    for (const QString &table : userTables(db)) {
        const QString sql = SqlValue(db, u"SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"_s,
                                    {u"table"_s, table})
                                .toString();
        lines << u"table %1 autoincrement=%2"_s.arg(table).arg(sql.contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive));

        QSqlQuery q(db);
        q.prepare(u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"_s);
        q.addBindValue(table);
        q.exec();
        while (q.next()) {
            // The type is upper-cased so that "integer" and "INTEGER" give the same line.
            lines << u"column %1.%2 %3 notnull=%4 default=%5 pk=%6"_s.arg(table, q.value(0).toString(),
                                                                           q.value(1).toString().toUpper(),
                                                                           q.value(2).toString(),
                                                                           q.value(3).toString(), q.value(4).toString());
        }
        q.prepare(u"SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?)"_s);
        q.addBindValue(table);
        q.exec();
        while (q.next()) {
            lines << u"relation %1.%2 -> %3.%4 update=%5 delete=%6"_s.arg(table, q.value(1).toString(),
                                                                            q.value(0).toString(), q.value(2).toString(),
                                                                            q.value(3).toString(), q.value(4).toString());
        }
        q.prepare(u"SELECT name, \"unique\", origin FROM pragma_index_list(?)"_s);
        q.addBindValue(table);
        q.exec();
        while (q.next()) {
            const QString index = q.value(0).toString();
            QStringList keys;
            QSqlQuery k(db);
            k.prepare(u"SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"_s);
            k.addBindValue(index);
            k.exec();
            while (k.next())
                keys << k.value(0).toString() + u' ' + k.value(1).toString().toUpper();
            // Automatic indexes are shown as "(auto)", so two databases that differ only in the
            // numbering of these names still compare equal.
            const QString shownName = index.startsWith(u"sqlite_autoindex"_s) ? u"(auto)"_s : index;
            lines << u"index %1 on %2 (%3) unique=%4 origin=%5"_s.arg(shownName, table, keys.join(u", "_s),
                                                                       q.value(1).toString(), q.value(2).toString());
        }
    }
    // Sorting makes the list independent of the order in which the tables, columns and indexes
    // were created.
    lines.sort();
    return lines;
}

// The rows of a table in the given columns, each value with its type.
QStringList rowsOf(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << DaoDatabase::quoteName(c);
    QSqlQuery q(db);
    // Rows come in rowid order. Each value is written as type:text, for example "qlonglong:1" or
    // "QString:a", and NULL on its own; the values of a row are joined with '|'.
    q.exec(u"SELECT "_s + quoted.join(u", "_s) + u" FROM "_s + DaoDatabase::quoteName(table) + u" ORDER BY rowid"_s);
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            values << (v.isNull() ? u"NULL"_s : QString::fromLatin1(v.typeName()) + u':' + v.toString());
        }
        rows << values.join(u'|');
    }
    return rows;
}

// The rows of an older database as version 3 holds them: each money column
// in whole ten-thousandths, from the decimal text of the won it held.
QStringList inUnits(const QString &table, const QStringList &columns, const QStringList &rows)
{
    QStringList money;
    // The money columns of this table. The list stays empty when the table has none, and then the
    // rows pass through unchanged.
    for (const Schema::MoneyColumns &m : Schema::mainMoneyColumns()) {
        if (m.table == table)
            money = m.columns;
    }
    QStringList out;
    for (const QString &row : rows) {
        QStringList values = row.split(u'|');
        // The loop is bounded by both lists so that a short row is never read past its end.
        for (int i = 0; i < columns.size() && i < values.size(); ++i) {
            if (!money.contains(columns[i]) || values[i] == u"NULL"_s)
                continue;
            // section(':', 1) drops the type prefix, for example "1500.5" from "double:1500.5".
            // The parsed won become whole ten-thousandths: 1500.5 won gives 15005000, the value
            // the stored-version test queries.
            const std::optional<Money> won = Money::parse(values[i].section(u':', 1));
            // "unreadable" never matches a stored row, so a value that cannot be parsed shows up
            // as a difference.
            values[i] = won ? u"qlonglong:"_s + QString::number(won->units()) : u"unreadable"_s;
        }
        out << values.join(u'|');
    }
    return out;
}

using Snapshot = QMap<QString, QStringList>;

// Maps each table to its rows. The optional column sets let a test read only the old columns after
// the upgrade has added new ones.
Snapshot snapshot(const QSqlDatabase &db, QMap<QString, QStringList> *columnSets = nullptr)
{
    Snapshot out;
    for (const QString &table : userTables(db)) {
        const QStringList columns = columnsOf(db, table);
        if (columnSets)
            (*columnSets)[table] = columns;
        out[table] = rowsOf(db, table, columns);
    }
    return out;
}

// Joined into one string so that a failed EXPECT_EQ prints the lines one under another.
std::string lines(const QStringList &list)
{
    return list.join(u'\n').toStdString();
}

// What one list has and the other lacks, for a readable failure.
QStringList minus(const QStringList &a, const QStringList &b)
{
    QStringList out;
    for (const QString &line : a) {
        if (!b.contains(line))
            out << line;
    }
    return out;
}

class SchemaUpgrade : public ProgramTest
{
protected:
    // Puts an older release's main database where the program looks for it
    // and opens it as start-up does.
    void installOldDatabase(int version, const QStringList &extra = {})
    {
        // An ASSERT in a void helper only returns from the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(QFile::remove(folder->mainDatabase()));
        QString error;
        // The extra statements run on the old database before it is opened; the tests use them to
        // put conflicts or triggers in place.
        ASSERT_TRUE(UpgradeFixtures::create(folder->mainDatabase(), version, extra, &error)) << error.toStdString();
        ASSERT_TRUE(openDatabases());
    }

    QStringList newDatabaseShape()
    {
        const QString file = folder->file(u"reference.db"_s);
        QString error;
        // The reference database is made once per folder and reused on later calls.
        if (!QFile::exists(file)) {
            EXPECT_TRUE(Schema::createMainDatabase(file, QString(), &error)) << error.toStdString();
        }
        QStringList shape;
        {
            // The handle lives in its own block because removeDatabase should only run once no
            // QSqlDatabase copy of the connection is left.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"reference"_s);
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            shape = schemaShape(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"reference"_s);
        return shape;
    }

    void expectCurrentSchema()
    {
        // Both differences are checked, so a failure names what the upgrade left out and what it
        // added beyond a new database. Each is "" on success.
        const QStringList expected = newDatabaseShape();
        const QStringList actual = schemaShape(g_cnMain);
        EXPECT_EQ(lines(minus(expected, actual)), "") << "missing after the upgrade";
        EXPECT_EQ(lines(minus(actual, expected)), "") << "not in a new database";
    }

    QVariant storedVersion() const
    {
        return SqlValue(g_cnMain, u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {kDBVerKey});
    }

    // nullopt leaves no version row at all; any other value replaces the row.
    void setStoredVersion(const std::optional<QString> &version)
    {
        ASSERT_TRUE(run(g_cnMain, u"DELETE FROM 환경설정 WHERE 구분 = ?"_s, {kDBVerKey}));
        if (version) {
            ASSERT_TRUE(run(g_cnMain, u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?)"_s, {kDBVerKey, *version}));
        }
    }

    void expectNotices()
    {
        // The announcement is expected first, then the completion.
        msg.expect(u"MsgInfo"_s, kAnnounce).expect(u"MsgInfo"_s, kCompleted);
    }

    bool hasRelation(const QString &table, const QString &foreignTable) const
    {
        // Counts the relations of table that point at foreignTable.
        return SqlValue(g_cnMain, u"SELECT COUNT(*) FROM pragma_foreign_key_list(?) WHERE \"table\" = ?"_s,
                       {table, foreignTable})
                   .toInt()
               > 0;
    }

    bool tableExists(const QString &table) const
    {
        return SqlValue(g_cnMain, u"SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?"_s,
                       {u"table"_s, table})
                   .toInt()
               > 0;
    }

    bool announcedCompletion() const
    {
        for (const MsgBoxCall &c : msg.boxes()) {
            if (c.text == kCompleted)
                return true;
        }
        return false;
    }

    // Matches any box whose text contains part.
    bool reported(const QString &part) const
    {
        for (const MsgBoxCall &c : msg.boxes()) {
            if (c.text.contains(part))
                return true;
        }
        return false;
    }
};

} // namespace

// ---- whole upgrades -------------------------------------------------------

TEST_F(SchemaUpgrade, FromVersionZeroReachesTheCurrentSchemaWithEveryRowKept)
{
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(0));
    QMap<QString, QStringList> oldColumns;
    const Snapshot before = snapshot(g_cnMain, &oldColumns);
    // The fixture must hold sales, or the row comparison below would prove nothing.
    ASSERT_FALSE(before.value(u"매출"_s).isEmpty());

    expectNotices();
    EXPECT_TRUE(CheckDBVer());

    const QList<MsgBoxCall> boxes = msg.boxes();
    // Exactly two boxes, the announcement and the completion, each with its own title.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].routine, u"MsgInfo"_s);
    EXPECT_EQ(boxes[0].text, kAnnounce);
    EXPECT_EQ(boxes[0].title, u"DB업그레이드"_s);
    EXPECT_EQ(boxes[1].text, kCompleted);
    EXPECT_EQ(boxes[1].title, u"누리빗"_s);

    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    expectCurrentSchema();

    // The old columns hold exactly what they held, money in ten-thousandths.
    for (auto it = oldColumns.cbegin(); it != oldColumns.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The rows before are turned into units so they compare with the converted columns. The
        // settings table gains the DBVer row, which the version-0 fixture lacks.
        QStringList beforeRows = inUnits(it.key(), it.value(), before.value(it.key()));
        if (it.key() == u"환경설정"_s)
            beforeRows << u"QString:DBVer|QString:3"_s;   // the one row the upgrade adds
        EXPECT_EQ(lines(rowsOf(g_cnMain, it.key(), it.value())), lines(beforeRows));
    }

    // The new columns start with their first values.
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 고객 WHERE 등급 = ? AND 음력여부 = ? AND 바코드 = ?"_s,
                      {0, 0, u""_s})
                  .toInt(),
              4);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 상품 WHERE 바코드 = ?"_s, {u""_s}).toInt(), 3);
    // Each table must hold rows, so that the check for 등록자리 '0' on every row is not met by an
    // empty table.
    for (const QString &table : {u"고객"_s, u"매입"_s, u"매출"_s, u"상품"_s, u"수금"_s, u"예약"_s, u"지불"_s}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_GT(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM "_s + table).toInt(), 0);
        EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM "_s + table + u" WHERE 등록자리 IS NULL OR 등록자리 <> ?"_s,
                          {u"0"_s})
                      .toInt(),
                  0);
    }
    EXPECT_EQ(lines(rowsOf(g_cnMain, u"매출구분"_s, {u"구분코드"_s, u"구분명"_s, u"구분색"_s})),
              "qlonglong:0|QString:매장|qlonglong:0\nqlonglong:1|QString:출장|qlonglong:16711680");
    EXPECT_EQ(lines(rowsOf(g_cnMain, u"고객등급"_s, {u"등급코드"_s, u"등급명"_s})),
              "qlonglong:0|QString:일반\nqlonglong:1|QString:우수");
}

TEST_F(SchemaUpgrade, AnUpgradedDatabaseOpensOnlyWithTheInstallationsPassword)
{
    // Version 2 is covered too. closeDatabases at the end of each round lets the next
    // installOldDatabase remove the file.
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        ASSERT_NO_FATAL_FAILURE(installOldDatabase(version));
        ErrInfo err;
        // Older releases kept no password record: any password opens them.
        ASSERT_TRUE(CheckDatabasePassword(g_cnMain, u"아무 암호"_s, err));

        msg.clear();
        expectNotices();
        EXPECT_TRUE(CheckDBVer());
        // After the upgrade a password record exists. Any other password is now refused with
        // kNotValidPassword.
        EXPECT_FALSE(CheckDatabasePassword(g_cnMain, u"아무 암호"_s, err));
        EXPECT_EQ(err.number, AdoError::kNotValidPassword);
        EXPECT_TRUE(CheckDatabasePassword(g_cnMain, InstallSettings::dataBasePassword(), err))
            << err.description.toStdString();
        EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 접속암호"_s).toInt(), 1);
        closeDatabases();
    }
}

TEST_F(SchemaUpgrade, FromVersionOneAddsOnlyTheBarcodes)
{
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(1));
    QMap<QString, QStringList> oldColumns;
    const Snapshot before = snapshot(g_cnMain, &oldColumns);

    // Running the first step again would report the tables it meets.
    expectNotices();
    EXPECT_TRUE(CheckDBVer());
    // Only the two notices appear, because the first step does not run again on a version-1
    // database.
    EXPECT_EQ(msg.boxes().size(), 2);

    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    expectCurrentSchema();
    for (auto it = oldColumns.cbegin(); it != oldColumns.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QStringList beforeRows = inUnits(it.key(), it.value(), before.value(it.key()));
        if (it.key() == u"환경설정"_s)
            beforeRows.replaceInStrings(u"QString:DBVer|QString:1"_s, u"QString:DBVer|QString:3"_s);
        EXPECT_EQ(lines(rowsOf(g_cnMain, it.key(), it.value())), lines(beforeRows));
    }
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 고객 WHERE 바코드 IS NULL OR 바코드 <> ?"_s, {u""_s}).toInt(), 0);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 상품 WHERE 바코드 IS NULL OR 바코드 <> ?"_s, {u""_s}).toInt(), 0);
    // Values the first step of the old release left are not touched again.
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 등급 FROM 고객 WHERE 고객코드 = 1"_s).toInt(), 1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 등록자리 FROM 매출 WHERE 매출코드 = 2"_s).toString(), u"2"_s);
}

TEST_F(SchemaUpgrade, RelationsAreEnforcedAfterTheUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(0));
    expectNotices();
    ASSERT_TRUE(CheckDBVer());

    const QString sale = u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 판매구분, 담당자) VALUES (?, ?, ?, ?, ?)"_s;
    const QString reservation = u"INSERT INTO 예약 (예약일자, 고객코드, 상품코드, 판매구분) VALUES (?, ?, ?, ?)"_s;
    struct Refused {
        const char *what;
        QString sql;
        QVariantList values;
    };
    // Each statement here must be refused with a foreign-key error, whether its relation is new or
    // was carried over from the rebuilt table.
    const Refused refused[] = {
        {"sale in an unknown category", sale, {u"2026-03-15"_s, 1, 1, 9, 0}},
        {"reservation in an unknown category", reservation, {u"2026-03-16"_s, 1, 1, 9}},
        {"customer at an unknown level", u"UPDATE 고객 SET 등급 = ? WHERE 고객코드 = ?"_s, {9, 1}},
        {"category still in use", u"DELETE FROM 매출구분 WHERE 구분코드 = ?"_s, {1}},
        {"level still in use", u"DELETE FROM 고객등급 WHERE 등급코드 = ?"_s, {0}},
        // Relations of the rebuilt tables that were there before.
        {"sale for an unknown customer", sale, {u"2026-03-15"_s, 999, 1, 0, 0}},
        {"sale of an unknown product", sale, {u"2026-03-15"_s, 1, 999, 0, 0}},
        {"sale by unknown staff", sale, {u"2026-03-15"_s, 1, 1, 0, 999}},
        {"customer with sales", u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {1}},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.what);
        const QSqlError error = execError(g_cnMain, r.sql, r.values);
        EXPECT_TRUE(IsForeignKeyError(error)) << error.text().toStdString();
    }

    // Rows that keep every relation are still accepted, and foreign_key_check finds no row
    // breaking one.
    EXPECT_TRUE(run(g_cnMain, sale, {u"2026-03-15"_s, 1, 1, 1, 1}));
    EXPECT_TRUE(run(g_cnMain, reservation, {u"2026-03-16"_s, 2, 0, 0}));
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM pragma_foreign_key_check"_s).toInt(), 0);

    // A number once given out is never given again, rebuilt table or not.
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.prepare(u"INSERT INTO 고객 (고객구분, 고객명) VALUES (?, ?)"_s));
    q.addBindValue(0);
    q.addBindValue(u"새고객"_s);
    ASSERT_TRUE(q.exec());
    // The next number must follow kLastCustomerNumber, so the numbering carries over the rebuild
    // of the customers table.
    EXPECT_EQ(q.lastInsertId().toInt(), UpgradeFixtures::kLastCustomerNumber + 1);
}

TEST_F(SchemaUpgrade, RowsThatBreakARelationLeaveItOutAndTheUpgradeCompletes)
{
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(0));
    // A sale in a category the defaults do not have.
    ASSERT_TRUE(run(g_cnMain, u"INSERT INTO 매출 (매출일자, 고객코드, 상품코드, 판매구분) VALUES (?, ?, ?, ?)"_s,
                    {u"2019-06-01"_s, 1, 1, 2}));
    const QStringList oldColumns = columnsOf(g_cnMain, u"매출"_s);
    const QStringList salesBefore = rowsOf(g_cnMain, u"매출"_s, oldColumns);

    // The refusal comes between the two notices, as a box naming the first step.
    msg.expect(u"MsgInfo"_s, kAnnounce)
        .expect(u"MsgBox"_s, u"in procedure DBVer_1 of Module modMain"_s)
        .expect(u"MsgInfo"_s, kCompleted);
    EXPECT_TRUE(CheckDBVer());

    const QString refusal = msg.boxes().value(1).text;
    // 787 is SQLite's extended result code for a foreign-key constraint failure.
    EXPECT_TRUE(refusal.startsWith(u"Error 787 ("_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"매출.판매구분"_s)) << refusal.toStdString();
    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    // Only the sales relation to categories is left out. The reservation and customer-level
    // relations are still made.
    EXPECT_FALSE(hasRelation(u"매출"_s, u"매출구분"_s));
    EXPECT_TRUE(hasRelation(u"예약"_s, u"매출구분"_s));
    EXPECT_TRUE(hasRelation(u"고객"_s, u"고객등급"_s));
    // The table was left as it was, apart from the added column.
    EXPECT_EQ(lines(rowsOf(g_cnMain, u"매출"_s, oldColumns)), lines(inUnits(u"매출"_s, oldColumns, salesBefore)));
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 매출 WHERE 등록자리 = ?"_s, {u"0"_s}).toInt(), 4);
}

TEST_F(SchemaUpgrade, FirstStepOnACurrentDatabaseReportsWhatExistsAndAddsNothing)
{
    // A new database whose version row says 0.
    ASSERT_TRUE(openDatabases());
    // A current database whose version row says 0.
    ASSERT_NO_FATAL_FAILURE(setStoredVersion(u"0"_s));

    msg.expect(u"MsgInfo"_s, kAnnounce);
    // The first step meets each of these objects and reports it in its own box, in this order,
    // without adding anything.
    for (const QString &existing : {u"매출구분"_s, u"saletype_sale"_s, u"saletype_resv"_s, u"고객등급"_s,
                                    u"clevel_client"_s}) {
        msg.expect(u"MsgBox"_s, existing);
    }
    msg.expect(u"MsgInfo"_s, kCompleted);
    EXPECT_TRUE(CheckDBVer());

    // Boxes 1 to 5 are the reports; each names the first step.
    for (const MsgBoxCall &c : msg.boxes().mid(1, 5))
        EXPECT_TRUE(c.text.contains(u"in procedure DBVer_1 of Module modMain"_s)) << c.text.toStdString();
    // Two rows each: the default rows were not inserted a second time.
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 매출구분"_s).toInt(), 2);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 고객등급"_s).toInt(), 2);
    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    expectCurrentSchema();
}

TEST_F(SchemaUpgrade, CustomersThatAlreadyHaveBarcodesGetOnlyTheProductBarcode)
{
    // The customers' barcode column exists before the upgrade runs.
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(1, {u"ALTER TABLE 고객 ADD COLUMN 바코드 TEXT(20) DEFAULT ''"_s}));
    ASSERT_TRUE(run(g_cnMain, u"UPDATE 고객 SET 바코드 = ? WHERE 고객코드 = ?"_s, {u"8801234"_s, 2}));
    expectNotices();
    EXPECT_TRUE(CheckDBVer());
    // Only the two notices appear: the existing column is passed over without a box.
    EXPECT_EQ(msg.boxes().size(), 2);
    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    EXPECT_TRUE(columnsOf(g_cnMain, u"상품"_s).contains(u"바코드"_s));
    // The existing column's values are not rewritten.
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT 바코드 FROM 고객 WHERE 고객코드 = 2"_s).toString(), u"8801234"_s);
}

// ---- the stored version ---------------------------------------------------

namespace {

struct VersionCase {
    const char *name;
    // Databases 0 to 2 come from the old fixtures; 3 is a new database.
    int database;                     // 0, 1 or 2: an old database of that version, 3: a new one
    std::optional<QString> stored;    // nullopt: no "DBVer" row
    bool upgrades;
    bool firstStepRuns;
};

// Makes gtest print the case's name in place of the struct's bytes.
void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpgradeStoredVersion : public SchemaUpgrade, public ::testing::WithParamInterface<VersionCase>
{
};

} // namespace

TEST_P(UpgradeStoredVersion, DecidesWhatRuns)
{
    const VersionCase c = GetParam();
    if (c.database < kCurrentSchemaVersion) {
        ASSERT_NO_FATAL_FAILURE(installOldDatabase(c.database));
    } else {
        ASSERT_TRUE(openDatabases());
    }
    ASSERT_NO_FATAL_FAILURE(setStoredVersion(c.stored));
    const QStringList shapeBefore = schemaShape(g_cnMain);

    if (c.upgrades)
        expectNotices();
    EXPECT_EQ(CheckDBVer(), c.upgrades);

    // With no upgrade there are no boxes, the stored row is left as it was, and the schema is
    // unchanged.
    if (!c.upgrades) {
        EXPECT_TRUE(msg.boxes().isEmpty());
        EXPECT_EQ(storedVersion(), QVariant(*c.stored));
        EXPECT_EQ(schemaShape(g_cnMain), shapeBefore);
        return;
    }
    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    if (c.database <= 1) {
        // A version-1 database has the first step's tables and columns
        // already; had the step run there, its reports of what exists would
        // have failed the test.
        const bool firstStepShape = c.firstStepRuns || c.database == 1;
        // The first step's table and column exist when that step ran, or when the database was
        // already at version 1.
        EXPECT_EQ(tableExists(u"매출구분"_s), firstStepShape);
        EXPECT_EQ(columnsOf(g_cnMain, u"고객"_s).contains(u"등록자리"_s), firstStepShape);
    }
    EXPECT_TRUE(columnsOf(g_cnMain, u"상품"_s).contains(u"바코드"_s));
    EXPECT_TRUE(columnsOf(g_cnMain, u"고객"_s).contains(u"바코드"_s));
    // Money is converted once, whatever the way up: 10,000 won and 1,500.5 won.
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 고객 WHERE 고객코드 = 1 AND 초기미수금 = ?"_s,
                      {Money::fromWon(10000).toVariant()})
                  .toInt(),
              1);
    EXPECT_EQ(SqlValue(g_cnMain, u"SELECT COUNT(*) FROM 매출 WHERE 매출코드 = 2 AND 할인금액 = ?"_s,
                      {Money::fromUnits(15005000).toVariant()})
                  .toInt(),
              1);
}

// The stored text is read as its leading number, rounded to the nearest whole number with halves
// going to the even one: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4. " 3 beta" reads as
// 3. Missing, empty, non-numeric and negative values all run every step, as version 0 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeStoredVersion,
    ::testing::Values(VersionCase{"Current", 3, u"3"_s, false, false},
                      VersionCase{"Later", 3, u"7"_s, false, false},
                      VersionCase{"ThreeAndAHalfRoundsToFour", 3, u"3.5"_s, false, false},
                      VersionCase{"LeadingNumberWithBlanks", 3, u" 3 beta"_s, false, false},
                      VersionCase{"TwoRunsOnlyTheMoneyStep", 2, u"2"_s, true, false},
                      VersionCase{"OneAndAHalfRoundsToTwo", 2, u"1.5"_s, true, false},
                      VersionCase{"TwoAndAHalfRoundsToTwo", 2, u"2.5"_s, true, false},
                      VersionCase{"MissingRow", 0, std::nullopt, true, true},
                      VersionCase{"NotANumber", 0, u"abc"_s, true, true},
                      VersionCase{"EmptyText", 0, u""_s, true, true},
                      VersionCase{"HalfRoundsToZero", 0, u"0.5"_s, true, true},
                      VersionCase{"Negative", 0, u"-1"_s, true, true},
                      VersionCase{"OneRunsOnlyTheSecondStep", 1, u"1"_s, true, false},
                      VersionCase{"PointNineRoundsToOne", 1, u"0.9"_s, true, false}),
    [](const ::testing::TestParamInfo<VersionCase> &info) { return std::string(info.param.name); });

// ---- failures keep the version ---------------------------------------------

namespace {

struct FailureCase {
    const char *name;
    int version;
    QStringList conflict;    // makes one definition of the step fail
    QString reportedPart;    // what the failure box names
    QStringList repair;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpgradeFailedDefinition : public SchemaUpgrade, public ::testing::WithParamInterface<FailureCase>
{
};

} // namespace

TEST_P(UpgradeFailedDefinition, KeepsTheVersionAndTheNextStartFinishes)
{
    const FailureCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(c.version, c.conflict));
    // The failure cases use only versions 0 and 1.
    const QString versionBefore = c.version == 0 ? u"0"_s : u"1"_s;

    msg.setLenient(true);
    // False after a failed definition. Then the boxes are checked by content: the announcement
    // first, a box naming the obstacle, and no completion.
    EXPECT_FALSE(CheckDBVer());
    EXPECT_EQ(msg.boxes().value(0).text, kAnnounce);
    EXPECT_TRUE(reported(c.reportedPart)) << "no box names " << c.reportedPart.toStdString();
    EXPECT_FALSE(announcedCompletion());
    // A failed step stores no version.
    EXPECT_EQ(storedVersion().toString(), versionBefore);

    // Once the obstacle is gone, the next start tries again and finishes.
    for (const QString &sql : c.repair)
        ASSERT_TRUE(run(g_cnMain, sql)) << sql.toStdString();
    msg.clear();
    EXPECT_TRUE(CheckDBVer());
    EXPECT_TRUE(announcedCompletion());
    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    expectCurrentSchema();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeFailedDefinition,
    ::testing::Values(
        // An index holds the name of a table the first step makes.
        FailureCase{"TableNameTakenByAnIndex", 0, {u"CREATE INDEX 고객등급 ON 고객 (고객명)"_s},
                    u"there is already an index named 고객등급"_s, {u"DROP INDEX 고객등급"_s}},
        // A view stands where the products table was: no column can be added.
        FailureCase{"ColumnOnAView",
                    1,
                    {u"ALTER TABLE 상품 RENAME TO 상품보관"_s, u"CREATE VIEW 상품 AS SELECT * FROM 상품보관"_s},
                    u"[TABLE]: 상품,    [FIELD]: 바코드"_s,
                    {u"DROP VIEW 상품"_s, u"ALTER TABLE 상품보관 RENAME TO 상품"_s}}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(SchemaUpgrade, CompletionIsAnnouncedOnlyWhenTheVersionIsStored)
{
    // The trigger aborts only the update that stores '3'. That makes the failure come after the
    // columns have been added.
    ASSERT_NO_FATAL_FAILURE(installOldDatabase(
        1, {u"CREATE TRIGGER 버전고정 BEFORE UPDATE ON 환경설정 WHEN NEW.설정값 = '3' "
            u"BEGIN SELECT RAISE(ABORT, '버전을 바꿀 수 없습니다'); END"_s}));
    const QString customerOpening = u"SELECT 초기미수금 FROM 고객 WHERE 고객코드 = 1"_s;

    msg.expect(u"MsgInfo"_s, kAnnounce).expect(u"MsgBox"_s, u"버전을 바꿀 수 없습니다"_s);
    EXPECT_FALSE(CheckDBVer());
    EXPECT_FALSE(announcedCompletion());
    EXPECT_EQ(storedVersion().toString(), u"1"_s);
    // The money conversion went back with the version: still in won.
    EXPECT_EQ(SqlValue(g_cnMain, customerOpening), QVariant(qlonglong(10000)));

    // The next start finds the columns already there and stores the version.
    ASSERT_TRUE(run(g_cnMain, u"DROP TRIGGER 버전고정"_s));
    msg.clear();
    expectNotices();
    EXPECT_TRUE(CheckDBVer());
    EXPECT_EQ(storedVersion().toString(), u"3"_s);
    expectCurrentSchema();
    // The second attempt converts it, and only once.
    EXPECT_EQ(SqlValue(g_cnMain, customerOpening), Money::fromWon(10000).toVariant());
}

// ---- the field routine ----------------------------------------------------

namespace {

class DaoAddField : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(db.open(folder->mainDatabase(), TempProgramFolder::password()));
        // Each test starts with the two rows 1 "a" and 2 "b" in 시험표.
        ASSERT_TRUE(db.execute(u"CREATE TABLE 시험표 (코드 INTEGER PRIMARY KEY, MEMO TEXT)"_s));
        ASSERT_TRUE(db.execute(u"INSERT INTO 시험표 (코드, MEMO) VALUES (?, ?), (?, ?)"_s, {1, u"a"_s, 2, u"b"_s}));
    }
    void TearDown() override
    {
        db.close();
        ProgramTest::TearDown();
    }

    QString columnLine(const QString &field)
    {
        // Gives, for example, "TEXT(20) notnull=0 default=''". COALESCE shows a missing default as
        // NULL, and the connecting texts are passed as bound values.
        return SqlValue(db.connection(),
                       u"SELECT type || ? || \"notnull\" || ? || COALESCE(dflt_value, ?) "
                       u"FROM pragma_table_info(?) WHERE name = ?"_s,
                       {u" notnull="_s, u" default="_s, u"NULL"_s, u"시험표"_s, field})
            .toString();
    }

    DaoDatabase db;
};

} // namespace

TEST_F(DaoAddField, AddsTypedColumnsAndGivesRowsTheirFirstValue)
{
    struct Case {
        const char *name;
        QString field;
        int type;
        int size;
        QVariant defaultValue;
        QString definition;
        QVariant firstValue;
    };
    // Text columns stay nullable and take '' as default unless one is given; an apostrophe in it
    // is doubled. Whole-number and yes/no columns become INTEGER NOT NULL DEFAULT 0.
    const Case cases[] = {
        {"text with size", u"바코드"_s, dbText, 20, {}, u"TEXT(20) notnull=0 default=''"_s, u"없음"_s},
        {"text with its own default", u"등록자리"_s, dbText, 1, u"0"_s, u"TEXT(1) notnull=0 default='0'"_s, u"3"_s},
        {"text without size", u"비고"_s, dbText, 0, u"it's"_s, u"TEXT notnull=0 default='it''s'"_s, u"x"_s},
        {"whole number", u"등급"_s, dbLong, 0, {}, u"INTEGER notnull=1 default=0"_s, 4},
        {"yes/no", u"음력여부"_s, dbBoolean, 0, {}, u"INTEGER notnull=1 default=0"_s, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the flag so that any failure is pinned on this case.
        db.clearDefinitionFailed();
        EXPECT_TRUE(DAO_AddField(db, u"시험표"_s, c.field, c.type, c.size, false,
                                 u"UPDATE 시험표 SET "_s + c.field + u" = ?"_s, {c.firstValue}, c.defaultValue));
        EXPECT_EQ(columnLine(c.field), c.definition);
        // The update passed in gives both rows the case's first value.
        EXPECT_EQ(SqlValue(db.connection(), u"SELECT COUNT(*) FROM 시험표 WHERE "_s + c.field + u" = ?"_s,
                          {c.firstValue})
                      .toInt(),
                  2);
        EXPECT_FALSE(db.definitionFailed());
    }
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(DaoAddField, AFieldThatExistsInAnyLetterCaseIsPassedOver)
{
    // The name matches MEMO in any letter case. The routine then returns false and runs neither
    // the definition nor the update.
    for (const QString &name : {u"MEMO"_s, u"memo"_s, u"Memo"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(DAO_AddField(db, u"시험표"_s, name, dbText, 50, true, u"UPDATE 시험표 SET MEMO = ?"_s,
                                  {u"덮어씀"_s}));
    }
    // Nothing was run.
    EXPECT_EQ(columnsOf(db.connection(), u"시험표"_s), (QStringList{u"코드"_s, u"MEMO"_s}));
    EXPECT_EQ(lines(rowsOf(db.connection(), u"시험표"_s, {u"코드"_s, u"MEMO"_s})), "qlonglong:1|QString:a\nqlonglong:2|QString:b");
    EXPECT_FALSE(db.definitionFailed());
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(DaoAddField, AMissingTableIsReportedAtEachStatementAndGivesFalse)
{
    // A missing table gives three boxes: error 3265 first, then "no such table" twice.
    msg.expect(u"MsgBox"_s, u"Error 3265 ("_s)
        .expect(u"MsgBox"_s, u"no such table"_s)
        .expect(u"MsgBox"_s, u"no such table"_s);
    EXPECT_FALSE(DAO_AddField(db, u"없는표"_s, u"열"_s, dbLong, 0, false, u"UPDATE 없는표 SET 열 = ?"_s, {0}));
    for (const MsgBoxCall &c : msg.boxes()) {
        EXPECT_TRUE(c.text.contains(u" in procedure DAO_AddField of Module mdlCommonLV\r\n[TABLE]: 없는표,    [FIELD]: 열"_s))
            << c.text.toStdString();
    }
    // The failure also leaves definitionFailed set.
    EXPECT_TRUE(db.definitionFailed());
}

TEST_F(DaoAddField, SaleCategoryDefaultsKeepExistingCategories)
{
    // Code 0 is renamed and code 1 deleted beforehand. After the defaults, code 0 keeps its new
    // name and only the missing code 1 is added back.
    ASSERT_TRUE(db.execute(u"UPDATE 매출구분 SET 구분명 = ? WHERE 구분코드 = ?"_s, {u"본점"_s, 0}));
    ASSERT_TRUE(db.execute(u"DELETE FROM 매출구분 WHERE 구분코드 = ?"_s, {1}));
    ErrInfo err;
    EXPECT_TRUE(AddSaleTypeDefaults(db, &err)) << err.description.toStdString();
    EXPECT_EQ(lines(rowsOf(db.connection(), u"매출구분"_s, {u"구분코드"_s, u"구분명"_s})),
              "qlonglong:0|QString:본점\nqlonglong:1|QString:출장");

    // Without the table the first insert fails and the routine gives its error.
    ASSERT_TRUE(db.execute(u"DROP TABLE 매출구분"_s));
    // Without the table the routine returns false, and err describes the SQLite error.
    EXPECT_FALSE(AddSaleTypeDefaults(db, &err));
    EXPECT_TRUE(err.description.contains(u"no such table"_s)) << err.description.toStdString();
}
