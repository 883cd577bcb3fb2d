/*
 * Reads and writes the shop-wide settings in 환경설정, the one row of shop details in 사용자정보 and the
 * use rights of the windows in 보안설정, all on g_cnMain. Reads open a recordset, take the values and
 * close it. Writes that must succeed or fail as a whole go through a WriteUnit: texts are checked
 * first, the statements run, and finish() gives the result. GetOption and RegisteredFormRight
 * write with a plain ExecSql instead. SetOption and SaveFormRights both try an UPDATE first and
 * INSERT only when it changed no row.
 */
#include "records/modOption.h"

#include "records/writeunit/WriteUnit.h"
#include "records/modRecordIO.h"
#include "records/modAdoDB.h"
#include "records/Connections.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {
// The error prompt of GetOption's failed insert and of SetOption's write unit.
const QString kFailed = u"프로그램 수행도중 오류가 발생했습니다."_s;
}

// A missing key is added with the default, so it is stored from then on: GetOption("K", "1") on an
// empty table inserts (K, 1) and returns "1", and the next call reads "1" from the row.
QString GetOption(const QString &key, const QString &defaultValue)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {key}))
        return defaultValue;
    if (!rs->eof()) {
        const QString value = NullToStr(rs->value(0));
        CloseAdoObject(rs);
        return value;
    }
    CloseAdoObject(rs);
    // Two workstations may add the same key at once: the second one's insert
    // does nothing and both go on with the default. A database whose writes
    // are blocked (the user has been told why) goes on with the default too.
    ErrInfo err;
    if (!ExecSql(g_cnMain, u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?) ON CONFLICT DO NOTHING"_s,
                 {key, defaultValue}, &err)
        && WritesBlockedReason().isEmpty())
        TellDbError(kFailed, err);
    return defaultValue;
}

// The texts are checked against 환경설정's columns before the UPDATE, so a value the column cannot
// hold stops the unit before anything is written.
bool SetOption(const QString &key, const QString &value)
{
    const QString update = u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s;
    WriteUnit unit(g_cnMain, kFailed);
    unit.checkTexts(u"환경설정"_s, {u"구분"_s, u"설정값"_s}, {key, value});
    // q is handed to ExecSql so that its affected-row count and error can be read afterwards.
    QSqlQuery q(g_cnMain);
    ErrInfo err;
    if (!unit.ok()) {
        // Told when the unit ends.
    } else if (!ExecSql(g_cnMain, update, {value, key}, &err, &q)) {
        unit.failQuery(q.lastError());
    } else if (q.numRowsAffected() == 0) {
        unit.run(u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?)"_s, {key, value});
    }
    q.finish();
    return unit.finish();
}

namespace {
const QString kShopTable = u"사용자정보"_s;
}

// This order decides both the columns LoadShopInfo selects and the meaning of each index in the
// values SaveShopInfo is given: value i belongs to column i.
QStringList ShopInfoColumns()
{
    return {u"상호명"_s, u"대표자명"_s, u"사업자번호"_s, u"우편번호"_s, u"주소일반"_s,
            u"주소상세"_s, u"전화번호"_s, u"팩스번호"_s, u"업태"_s, u"종목"_s};
}

bool LoadShopInfo(QStringList &values)
{
    values.clear();
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT "_s + ShopInfoColumns().join(u", "_s) + u" FROM "_s + kShopTable))
        return false;
    // Only the first row is read; with no row, values stays empty and the result is still true.
    if (!rs->eof()) {
        for (int i = 0; i < ShopInfoColumns().size(); ++i)
            values << NullToStr(rs->value(i));
    }
    CloseAdoObject(rs);
    return true;
}

bool ShopInfoRegistered()
{
    RecordsetPtr rs;
    // Any row counts as registered. The recordset is closed whether or not the open succeeded.
    const bool registered = OpenAdoRecordset(g_cnMain, rs, u"SELECT * FROM "_s + kShopTable) && !rs->eof();
    CloseAdoObject(rs);
    return registered;
}

bool SaveShopInfo(const QStringList &values, const QString &errorPrompt)
{
    const QStringList columns = ShopInfoColumns();
    const QString registered = u"자료등록일자"_s;
    const QString modified = u"최종수정일"_s;
    // The two stamps follow the ten detail columns: an insert fills both, while an update sets
    // only 최종수정일, so 자료등록일자 keeps the date of the first save.
    const QStringList allColumns = columns + QStringList{registered, modified};
    const QString select = u"SELECT "_s + allColumns.join(u", "_s) + u" FROM "_s + kShopTable;
    const QString now = RecordIO::NowStamp();
    QVariantList given;
    for (const QString &v : values)
        given << v;

    WriteUnit unit(g_cnMain, errorPrompt);
    unit.checkTexts(kShopTable, columns, given);
    QSqlQuery query(g_cnMain);
    query.setForwardOnly(true);
    if (!unit.ok()) {
        // Told when the unit ends.
    } else if (!query.prepare(select) || !query.exec()) {
        unit.failQuery(query.lastError());
    } else if (!query.next() && query.lastError().isValid()) {
        // A row that could not be read is no missing row.
        unit.failQuery(query.lastError());
    } else if (!query.isValid()) {
        query.finish();
        unit.run(u"INSERT INTO "_s + kShopTable + u" ("_s + allColumns.join(u", "_s) + u") VALUES ("_s
                     + QStringList(allColumns.size(), u"?"_s).join(u", "_s) + u")"_s,
                 given + QVariantList{RecordIO::TodayStamp(), now});
    } else {
        // The first row of the query is the one written; the table has no
        // key, so the row is found again by all its values.
        QVariantList first;
        for (int i = 0; i < allColumns.size(); ++i)
            first << query.value(i);
        query.finish();
        QStringList sets;
        QStringList match;
        for (const QString &column : columns)
            sets << column + u" = ?"_s;
        sets << modified + u" = ?"_s;
        // IS NOT DISTINCT FROM makes a Null column match a Null value, which a plain "=" never
        // would, so a row with empty columns is still found.
        for (const QString &column : allColumns)
            match << column + u" IS NOT DISTINCT FROM ?"_s;
        // The parameters follow the placeholders: the given values and now for the SET list, then
        // all twelve values read from the row for the WHERE.
        unit.changeOne(u"UPDATE "_s + kShopTable + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + match.join(u" AND "_s),
                       given + QVariantList{now} + first, [&unit] { unit.fail(RecordIO::NoCurrentRecord()); });
    }
    return unit.finish();
}

// A Null 사용권한 reads as 0, because QVariant::toInt gives 0 for a null value.
bool LoadFormRights(QList<FormRight> &rights)
{
    rights.clear();
    const bool whole = ReadAdoRows(g_cnMain, u"SELECT 폼이름, 폼설명, 사용권한 FROM 보안설정 ORDER BY 폼설명"_s, {},
                                   [&rights](const AdoRecordset &row) {
                                       rights.append({NullToStr(row.value(0)), NullToStr(row.value(1)),
                                                      row.value(2).toInt()});
                                       return true;
                                   });
    // Rights read in part are none: nothing is shown as if it were all.
    if (!whole)
        rights.clear();
    return whole;
}

bool SaveFormRights(const QList<FormRight> &rights, const QString &errorPrompt)
{
    WriteUnit unit(g_cnMain, errorPrompt);
    for (const FormRight &r : rights) {
        int changed = 0;
        // Names are compared upper-cased on both sides. An INSERT follows only when the UPDATE ran
        // and changed no row, and it keeps the name as given with an empty 메모. A failed UPDATE
        // skips the INSERT.
        if (unit.run(u"UPDATE 보안설정 SET 사용권한 = ? WHERE UPPER(폼이름) = ?"_s, {r.right, r.form.toUpper()},
                     &changed)
            && changed == 0)
            unit.run(u"INSERT INTO 보안설정 (폼이름, 폼설명, 사용권한, 메모) VALUES (?, ?, ?, '')"_s,
                     {r.form, r.description, r.right});
    }
    return unit.finish();
}

// Unlike RegisteredFormRight, a window with no row is not added here.
std::optional<int> StoredFormRight(const QString &name, int defaultRight)
{
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 사용권한 FROM 보안설정 WHERE UPPER(폼이름) = ?"_s, {name.toUpper()})) {
        CloseAdoObject(rs);
        return std::nullopt;
    }
    const int right = rs->eof() ? defaultRight : rs->value(0).toInt();
    CloseAdoObject(rs);
    return right;
}

std::optional<int> RegisteredFormRight(const QString &name, const QString &description, int defaultRight,
                                       std::optional<ErrInfo> &writeError)
{
    // Cleared first so an error from an earlier call never remains.
    writeError.reset();
    const QString select = u"SELECT 폼설명, 사용권한 FROM 보안설정 WHERE UPPER(폼이름) = ?"_s;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(g_cnMain, rs, select, {name.toUpper()}, adOpenStatic, adLockOptimistic))
        return std::nullopt;
    const bool found = !rs->eof();
    const QString storedDescription = found ? NullToStr(rs->value(0)) : QString();
    // A stored row's own right wins over defaultRight. For a new window with defaultRight 1, the
    // row is inserted with 1 and 1 is returned.
    const int right = found ? rs->value(1).toInt() : defaultRight;
    CloseAdoObject(rs);

    ErrInfo err;
    bool ok = true;
    if (!found) {
        ok = ExecSql(g_cnMain, u"INSERT INTO 보안설정 (폼이름, 폼설명, 사용권한, 메모) VALUES (?, ?, ?, '')"_s,
                     {name, description, defaultRight}, &err);
    } else if (storedDescription != description) {
        ok = ExecSql(g_cnMain, u"UPDATE 보안설정 SET 폼설명 = ? WHERE UPPER(폼이름) = ?"_s,
                     {description, name.toUpper()}, &err);
    }
    // A failed write gives nullopt even though the right was read, so the caller tells writeError
    // instead.
    if (!ok) {
        writeError = err;
        return std::nullopt;
    }
    return right;
}
