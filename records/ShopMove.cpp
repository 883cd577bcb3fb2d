/*
 * Copies a main SQLite database file, opened read-only, into a server database inside one server
 * transaction, and commits only after the copy has been checked. The copy is refused before
 * anything is written unless all of these hold: the file is recognised at the current schema
 * version and its password checks; the server connection is open; the file's own totals hold; and
 * no table on the server holds more than its built-in rows. Each table is copied in the schema's
 * order, and its identity sequences are then moved past both the copied keys and SQLite's highest
 * number. Row counts and totalsProblems are run again on the server before COMMIT. Any failure
 * rolls back both the server unit and the file's read snapshot.
 */
#include "records/ShopMove.h"

#include "engine/DbEngine.h"
#include "records/DataChecks.h"
#include "records/LineTable.h"
#include "records/Money.h"
#include "records/AdoConnection.h"
#include "records/modAdoDB.h"
#include "records/modSchema.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ShopMove {

namespace {

// Name of the file connection that moveInto opens and removes again. Only one move at a time can
// hold it.
const QString kSourceConnection = u"shop-move-source"_s;

QString quoted(const QString &name)
{
    // Inner quotes are doubled, so a"b becomes "a""b". That lets any table or column name go into
    // SQL as an identifier.
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QString sqlText(const QSqlError &e)
{
    // Prefers the driver's own message and falls back to Qt's text when the driver gave none.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Rows each table holds in a database just given the schema.
QHash<QString, int> builtInRows()
{
    // Counts the schema's INSERT statements per table name, taken as the first token after INSERT
    // INTO. A table seeded by three statements maps to 3, and a table with no seed rows is absent,
    // so value() gives 0 for it.
    static const QRegularExpression insert(u"^INSERT INTO (\\S+) "_s);
    QHash<QString, int> rows;
    for (const QString &sql : Schema::mainDatabaseStatements()) {
        const QRegularExpressionMatch m = insert.match(sql);
        if (m.hasMatch())
            ++rows[m.captured(1)];
    }
    return rows;
}

bool count(const QSqlDatabase &cn, const QString &table, qint64 &rows, QString *error)
{
    QSqlQuery q(cn);
    // COUNT(*) always returns one row. A missing row therefore means the query failed, and the
    // error is prefixed with the table name.
    if (!q.exec(u"SELECT COUNT(*) FROM "_s + quoted(table)) || !q.next()) {
        *error = table + u": "_s + sqlText(q.lastError());
        return false;
    }
    rows = q.value(0).toLongLong();
    return true;
}

// The identity columns of the server's tables with the highest number each
// must go on from. False when they stopped coming part-way.
bool identityColumns(const QSqlDatabase &server, const QString &table, QStringList &columns, QString *error)
{
    QSqlQuery q(server);
    // Only identity columns of the table in the connection's current schema are listed.
    q.prepare(u"SELECT column_name FROM information_schema.columns "
              u"WHERE table_schema = current_schema() AND table_name = ? AND is_identity = 'YES'"_s);
    q.addBindValue(table);
    columns.clear();
    if (q.exec() && !ReadQueryRows(q, [&columns](const QSqlQuery &row) {
            columns << row.value(0).toString();
            return true;
        })) {
        *error = table + u": "_s + sqlText(q.lastError());
        return false;
    }
    return true;
}

// The shop move is the one place that speaks both engines at once (it reads
// the SQLite file and writes the server), so it names both.
// The highest number SQLite ever gave each AUTOINCREMENT table. False when
// they stopped coming part-way.
bool sqliteSequences(const QSqlDatabase &source, QHash<QString, qint64> &seq, QString *error)
{
    QSqlQuery q(source);
    seq.clear();
    // Only AUTOINCREMENT tables have a row here. For any other table, sequences.value() later
    // gives 0.
    if (q.exec(u"SELECT name, seq FROM sqlite_sequence"_s) && !ReadQueryRows(q, [&seq](const QSqlQuery &row) {
            seq.insert(row.value(0).toString(), row.value(1).toLongLong());
            return true;
        })) {
        *error = u"sqlite_sequence: "_s + sqlText(q.lastError());
        return false;
    }
    return true;
}

bool copyTable(const QSqlDatabase &source, const QSqlDatabase &server, const QString &table, qint64 &rows,
               QString *error)
{
    // The server's column list drives the copy. Every one of its columns must exist in the file,
    // and columns only the file has are not copied. The same list orders both the SELECT and the
    // INSERT, so bind index i matches result column i.
    const QStringList columns = DbEngine::columnNames(server, table);
    const QStringList sourceColumns = DbEngine::columnNames(source, table);
    for (const QString &c : columns) {
        if (!sourceColumns.contains(c)) {
            *error = table + u": 원본에 없는 열 "_s + c;
            return false;
        }
    }
    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    QSqlQuery read(source);
    // Rows are read once in order, so the driver need not keep them for scrolling back.
    read.setForwardOnly(true);
    if (!read.exec(u"SELECT "_s + names.join(u", "_s) + u" FROM "_s + quoted(table))) {
        *error = table + u": "_s + sqlText(read.lastError());
        return false;
    }
    QSqlQuery write(server);
    if (!write.prepare(u"INSERT INTO "_s + quoted(table) + u" ("_s + names.join(u", "_s) + u") VALUES ("_s
                       + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')')) {
        *error = table + u": "_s + sqlText(write.lastError());
        return false;
    }
    // rows counts only inserts that succeeded, so the failing row is rows + 1: after 40 good rows
    // the message names the 41st.
    rows = 0;
    bool written = true;
    const bool whole = ReadQueryRows(read, [&](const QSqlQuery &row) {
        for (int i = 0; i < columns.size(); ++i)
            write.bindValue(i, row.value(i));
        written = write.exec();
        if (written)
            ++rows;
        return written;
    });
    // Write failure is tested first. A failed insert also stops the reader and makes whole false,
    // and its message must name the insert, not the read.
    if (!written) {
        *error = table + u" "_s + QString::number(rows + 1) + u"번째 행: "_s + sqlText(write.lastError());
        return false;
    }
    if (!whole) {
        *error = table + u": "_s + sqlText(read.lastError());
        return false;
    }
    return true;
}

bool continueNumbers(const QSqlDatabase &server, const QString &table, qint64 sqliteSeq, QString *error)
{
    QStringList columns;
    if (!identityColumns(server, table, columns, error))
        return false;
    for (const QString &column : columns) {
        QSqlQuery q(server);
        // One aggregate row per identity column sets the column's sequence to the greatest of the
        // copied maximum, the file's sequence and 1. With is_called true the next key is one past
        // it: MAX 40 and sqlite_sequence 57 give 58.
        q.prepare(u"SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(COALESCE(MAX("_s + quoted(column)
                  + u"), 0), ?, 1), true) FROM "_s + quoted(table));
        // pg_get_serial_sequence parses its first argument as a possibly quoted identifier, so the
        // table is passed quoted. The column name is passed as it is.
        q.addBindValue(quoted(table));
        q.addBindValue(column);
        q.addBindValue(sqliteSeq);
        if (!q.exec()) {
            *error = table + u": "_s + sqlText(q.lastError());
            return false;
        }
    }
    return true;
}

}

QStringList totalsProblems(const QSqlDatabase &cn)
{
    QStringList problems;
    QString error;

    // Line totals, as the verification examines them: the lines written
    // since its last complete run.
    QString lastRun = u"1900-01-01 00:00:00"_s;
    {
        QSqlQuery q(cn);
        if (q.exec(u"SELECT 설정값 FROM 환경설정 WHERE 구분 = '최종자료검증일'"_s) && q.next()
            && !q.value(0).toString().isEmpty())
            lastRun = q.value(0).toString();
    }
    // Each table's key column is the table name followed by 코드, e.g. 매입코드.
    for (const QString &table : {u"매입"_s, u"매출"_s}) {
        QSqlQuery q(cn);
        q.prepare(u"SELECT "_s + table + u"코드, 수량, 단가, 할인금액, 합계금액 FROM "_s + table
                  + u" WHERE 최종수정일 >= ?"_s);
        q.addBindValue(lastRun);
        if (!q.exec()) {
            problems << table + u": "_s + sqlText(q.lastError());
            continue;
        }
        // Lines that stopped coming part-way are no check of every line.
        if (!ReadQueryRows(q, [&problems, &table](const QSqlQuery &row) {
                const double quantity = row.value(1).toDouble();
                const double price = row.value(2).toDouble();   // prices are kept as plain numbers
                const Money discount = Money::fromVariant(row.value(3));
                // A line whose amount LineAmount cannot compute (no value) is reported just as a
                // line with a wrong total is.
                const std::optional<Money> expected = LineTable::LineAmount(quantity, price, discount);
                if (!expected || Money::fromVariant(row.value(4)) != *expected)
                    problems << table + u" "_s + row.value(0).toString() + u": 합계금액 "_s
                                    + Money::fromVariant(row.value(4)).toString();
                return true;
            }))
            problems << table + u": "_s + sqlText(q.lastError());
    }

    // Balances, points and stock: opening value and the movement sums, as
    // the verification sums them.
    const Carried::ReadRows read = [&cn, &error](const QString &sql, const QVariantList &params,
                                                 const std::function<void(const Carried::RowValue &)> &onRow) {
        // The one error string is shared by every read. The first failed read ends totalsProblems
        // with that text as its last problem.
        QSqlQuery q(cn);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &value : params)
            q.addBindValue(value);
        if (!q.exec()) {
            error = sqlText(q.lastError());
            return false;
        }
        const Carried::RowValue value = [&q](int column) { return q.value(column); };
        // Rows that stopped coming are no sum.
        if (ReadQueryRows(q, [&](const QSqlQuery &) {
                onRow(value);
                return true;
            }))
            return true;
        error = sqlText(q.lastError());
        return false;
    };
    // Runs the parties request for kind 0 and kind 1, and both are checked the same way.
    for (int kind : {0, 1}) {
        std::map<qlonglong, CarriedParties::Party> parties;
        if (!CarriedParties::read(read, DataChecks::partiesRequest(kind), parties))
            return problems << error;
        for (const auto &[code, party] : parties) {
            const Money stored = Money::fromVariant(party.columns.value(0));
            // A balance whose movement sum overflowed cannot equal anything, so it is reported
            // with "?" as the expected value.
            if (party.overflow || party.balance.carried != stored.units())
                problems << u"고객 "_s + QString::number(code) + u": 현재미수금 "_s + stored.toString() + u" ≠ "_s
                                + (party.overflow ? u"?"_s : Money::fromUnits(party.balance.carried).toString());
            if (party.points.carried != party.columns.value(1).toLongLong())
                problems << u"고객 "_s + QString::number(code) + u": 현재포인트"_s;
        }
    }
    std::map<qlonglong, CarriedStock::Product> products;
    if (!CarriedStock::read(read, DataChecks::stockRequest(), products))
        return problems << error;
    for (const auto &[code, product] : products) {
        const double stored = product.columns.value(0).toDouble();
        // The stock comparison uses a relative tolerance with a floor of 1. A carried 5 allows a
        // difference of 0.000001, and a carried 2,000,000 allows 2.
        if (std::abs(product.carried - stored) > 1e-6 * std::max(1.0, std::abs(product.carried)))
            problems << u"상품 "_s + QString::number(code) + u": 현재재고"_s;
    }
    return problems;
}

namespace {

Outcome moveFrom(const QSqlDatabase &source, const QString &password, const QSqlDatabase &server)
{
    Outcome out;
    ErrInfo err;
    int version = 0;
    if (!Schema::recogniseMainDatabase(source, &version, &err) || !CheckDatabasePassword(source, password, err)) {
        out.error = err.description;
        return out;
    }
    if (version != kCurrentSchemaVersion) {
        out.error = u"이전 버전의 데이터베이스입니다. 먼저 프로그램을 한 번 실행해 변환한 뒤 옮기세요."_s;
        return out;
    }
    if (!DbEngine::isServer(server) || !server.isOpen()) {
        out.error = u"서버에 연결되어 있지 않습니다."_s;
        return out;
    }
    // The file's totals must already hold. Otherwise a failure of the later server check could not
    // be told apart from a bad copy.
    const QStringList problemsBefore = totalsProblems(source);
    if (!problemsBefore.isEmpty()) {
        out.error = u"옮길 데이터의 합계가 맞지 않습니다. 먼저 [데이터 오류검사 및 복구]를 실행하세요.\r\n"_s
                    + problemsBefore.mid(0, 5).join(u"\r\n"_s);
        return out;
    }

    // One snapshot of the file for the whole copy.
    QSqlQuery sourceTx(source);
    // One read transaction on the file keeps every SELECT of the copy and of the checks on the
    // same snapshot.
    sourceTx.exec(u"BEGIN"_s);

    const QStringList tables = Schema::mainTablesAt(kCurrentSchemaVersion);
    const QHash<QString, int> builtIn = builtInRows();
    QHash<QString, qint64> sequences;
    QString sequencesError;
    const bool sequencesRead = sqliteSequences(source, sequences, &sequencesError);

    QSqlQuery tx(server);
    // Rolls back the server unit and ends the file snapshot. It also empties copied, so a failed
    // outcome never lists tables as moved.
    auto fail = [&](const QString &error) {
        QSqlQuery(server).exec(u"ROLLBACK"_s);
        sourceTx.exec(u"ROLLBACK"_s);
        out.error = error;
        out.copied.clear();
        return out;
    };
    if (!sequencesRead)
        return fail(sequencesError);
    for (const QString &sql : DbEngine::unitBeginStatements(server)) {
        if (!tx.exec(sql))
            return fail(sqlText(tx.lastError()));
    }

    // A database that holds more than the built-in rows is somebody's shop
    // already (moved before, or used since): it is left as it is.
    for (const QString &table : tables) {
        qint64 rows = 0;
        if (!count(server, table, rows, &out.error))
            return fail(out.error);
        // More rows than the schema seeds means the server database is in use, and the move stops
        // before deleting anything.
        if (rows > builtIn.value(table))
            return fail(u"서버의 데이터베이스에 이미 자료가 있습니다 ("_s + table
                        + u"). 자료가 있는 데이터베이스에는 옮기지 않습니다."_s);
    }
    // Tables are emptied in reverse copy order, built-in rows included. Afterwards each table
    // holds only the file's rows, which the count check demands.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it) {
        if (!tx.exec(u"DELETE FROM "_s + quoted(*it)))
            return fail(*it + u": "_s + sqlText(tx.lastError()));
    }
    QHash<QString, qint64> copied;
    for (const QString &table : tables) {
        qint64 rows = 0;
        // A table's sequences are moved on right after its rows are in, inside the same unit.
        if (!copyTable(source, server, table, rows, &out.error)
            || !continueNumbers(server, table, sequences.value(table), &out.error))
            return fail(out.error);
        copied.insert(table, rows);
        out.copied << table + u' ' + QString::number(rows);
    }

    // The checks, before anything is committed.
    for (const QString &table : tables) {
        qint64 sourceRows = 0;
        qint64 serverRows = 0;
        if (!count(source, table, sourceRows, &out.error) || !count(server, table, serverRows, &out.error))
            return fail(out.error);
        // The file, the server and the insert counter must agree. A server count above the
        // inserted rows means rows that did not come from the copy.
        if (sourceRows != serverRows || serverRows != copied.value(table))
            return fail(table + u": 행 수가 다릅니다 ("_s + QString::number(sourceRows) + u" → "_s
                        + QString::number(serverRows) + u")"_s);
    }
    const QStringList problems = totalsProblems(server);
    if (!problems.isEmpty())
        return fail(u"옮긴 데이터의 합계가 맞지 않습니다.\r\n"_s + problems.mid(0, 5).join(u"\r\n"_s));

    if (!tx.exec(u"COMMIT"_s))
        return fail(sqlText(tx.lastError()));
    // The file was only read, so its transaction is ended with ROLLBACK.
    sourceTx.exec(u"ROLLBACK"_s);
    DbEngine::settleFilledTables(server, Schema::kAnalysisLimit, nullptr);
    out.ok = true;
    return out;
}

}

Outcome moveInto(const QString &mainFile, const QString &password, const QSqlDatabase &server)
{
    if (!QFileInfo(mainFile).isFile())
        return {false, u"메인DB파일이 없습니다: "_s + mainFile, {}};
    Outcome out;
    {
        // The connection handle lives in this block so that it is destroyed before removeDatabase.
        // Qt needs no handle of a connection to remain when it is removed.
        QSqlDatabase source = DbEngine::newConnection(DbEngine::Kind::Sqlite, kSourceConnection);
        // Read-only through a URI, so that the file stays exactly as it was.
        QUrl uri = QUrl::fromLocalFile(QFileInfo(mainFile).absoluteFilePath());
        uri.setQuery(u"mode=ro"_s);
        source.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        source.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!source.open())
            out.error = u"메인DB파일을 열 수 없습니다: "_s + sqlText(source.lastError());
        else
            out = moveFrom(source, password, server);
        source.close();
    }
    QSqlDatabase::removeDatabase(kSourceConnection);
    return out;
}

}
