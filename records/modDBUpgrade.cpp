#include "records/modDBUpgrade.h"

#include "platform/PasswordRecord.h"

#include "platform/InstallSettings.h"
#include "records/DaoDatabase.h"
#include "records/writeunit/DbTransaction.h"
#include "records/modAdoDB.h"
#include "records/modConvert.h"
#include "records/modOption.h"
#include "records/modSchema.h"
#include "records/Connections.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"modMain"_s;
const QString kEmptyText = u""_s;

void reportStep(const QString &procedure, const ErrInfo &err)
{
    ShowUnexpectedError(err, procedure, kModule);
}

// A table the step makes. One that is already there is reported, as any
// failing statement, and passed over; one that could not be made keeps the
// version where it was.
void createTable(DaoDatabase &db, const QString &procedure, const QString &table, const QString &sql)
{
    ErrInfo err;
    if (db.execute(sql, {}, &err))
        return;
    reportStep(procedure, err);
    if (!db.tableExists(table))
        db.noteDefinitionFailed();
}

// A built-in row; a row that is there already is kept as it is.
void insertRow(DaoDatabase &db, const QString &procedure, const QString &sql, const QVariantList &values)
{
    ErrInfo err;
    if (db.execute(sql, values, &err))
        return;
    reportStep(procedure, err);
    db.noteDefinitionFailed();
}

// A relation and the index on its referring column. Existing rows that
// break the relation, or a relation that is there already, are reported and
// passed over; any other failure keeps the version.
void createRelation(DaoDatabase &db, const QString &procedure, const QString &name, const QString &table,
                    const QString &field, const QString &foreignTable, const QString &foreignField)
{
    ErrInfo err;
    switch (db.createRelation(name, table, field, foreignTable, foreignField, &err)) {
    case DaoDatabase::RelationResult::Created:
        break;
    case DaoDatabase::RelationResult::AlreadyExists:
    case DaoDatabase::RelationResult::RefusedByRows:
        reportStep(procedure, err);
        break;
    case DaoDatabase::RelationResult::Failed:
        reportStep(procedure, err);
        db.noteDefinitionFailed();
        break;
    }

    // Finding a category's or level's rows (and refusing its delete) must
    // not scan the table.
    const QString index = table + u'_' + field;
    if (!db.execute(u"CREATE INDEX IF NOT EXISTS "_s + DaoDatabase::quoteName(index) + u" ON "_s
                        + DaoDatabase::quoteName(table) + u" ("_s + DaoDatabase::quoteName(field) + u')',
                    {}, &err)) {
        reportStep(procedure, err);
        db.noteDefinitionFailed();
    }
}

// The indexes kept apart from the version (Schema::maintainIndexes). One
// that cannot be made now (another workstation writing, a read-only file)
// is reported and the start goes on: the program works without it, slower.
void maintainIndexes()
{
    QString error;
    if (!Schema::maintainIndexes(g_cnMain, &error))
        reportStep(u"CheckDBVer"_s, {-1, error});
}

QString sqlLiteral(const QVariant &value, int type)
{
    if (type == dbText) {
        QString text = value.isNull() ? QString() : value.toString();
        text.replace(u'\'', u"''"_s);
        return u'\'' + text + u'\'';
    }
    return QString::number(value.isNull() ? 0 : value.toLongLong());
}

// The engine's column definition for a field type; yes/no and whole-number
// columns are never Null, as in the rest of the schema.
std::optional<QString> columnDefinition(int type, int size, const QVariant &defaultValue)
{
    switch (type) {
    case dbBoolean:
    case dbLong:
        return u"INTEGER NOT NULL DEFAULT "_s + sqlLiteral(defaultValue, type);
    case dbText:
        return (size > 0 ? u"TEXT("_s + QString::number(size) + u')' : u"TEXT"_s) + u" DEFAULT "_s
               + sqlLiteral(defaultValue, type);
    default:
        return std::nullopt;
    }
}

}

bool CheckDBVer()
{
    // A version that cannot be read is not version 0: the upgrade would
    // then run on a database that may well be current.
    QString stored;
    {
        RecordsetPtr rs;
        if (!OpenAdoRecordset(g_cnMain, rs, u"SELECT 설정값 FROM 환경설정 WHERE 구분 = ?"_s, {kDBVerKey})) {
            CloseAdoObject(rs);
            return false;
        }
        const bool found = !rs->eof();
        if (found)
            stored = NullToStr(rs->value(0));
        CloseAdoObject(rs);
        if (!found)
            stored = GetOption(kDBVerKey, u"0"_s);
    }
    const double version = RoundHalfEven(ValNumber(stored));
    if (version >= kCurrentSchemaVersion) {
        maintainIndexes();
        return false;
    }

    MsgInfo(u"데이터베이스가 업그레이드 되었습니다.\r\n\r\n곧 업그레이드 작업이 진행 됩니다."_s, u"DB업그레이드"_s);

    DaoDatabase db;
    if (!db.open(g_sDBMainFile, InstallSettings::dataBasePassword()))
        return false;
    if (version < 1 && !DBVer_1(db))
        return false;
    if (version < 2 && !DBVer_2(db))
        return false;
    // Stores the version with its conversion: only a stored version ends the
    // upgrade; the next start runs the steps before it again, which pass
    // over what is already there.
    if (!DBVer_3(db))
        return false;
    db.close();
    maintainIndexes();

    MsgInfo(u"업그레이드가 완료되었습니다.\r\n\r\n프로그램을 다시 시작해 주세요."_s);
    return true;
}

bool DBVer_1(DaoDatabase &db)
{
    const QString procedure = u"DBVer_1"_s;
    if (!db.isOpen()) {
        reportStep(procedure, kErrNoObject);
        return false;
    }
    db.clearDefinitionFailed();

    // Each relation comes after the rows and values it checks.
    createTable(db, procedure, u"매출구분"_s,
                uR"(CREATE TABLE 매출구분 (
            구분코드 INTEGER NOT NULL,
            구분명 TEXT(20) NOT NULL DEFAULT '',
            구분색 INTEGER NOT NULL DEFAULT 0,
            CONSTRAINT PrimaryKey_saletype PRIMARY KEY (구분코드)))"_s);
    ErrInfo err;
    if (!AddSaleTypeDefaults(db, &err)) {
        reportStep(procedure, err);
        db.noteDefinitionFailed();
    }
    createRelation(db, procedure, u"saletype_sale"_s, u"매출"_s, u"판매구분"_s, u"매출구분"_s, u"구분코드"_s);
    createRelation(db, procedure, u"saletype_resv"_s, u"예약"_s, u"판매구분"_s, u"매출구분"_s, u"구분코드"_s);

    createTable(db, procedure, u"고객등급"_s,
                uR"(CREATE TABLE 고객등급 (
            등급코드 INTEGER NOT NULL,
            등급명 TEXT(20) NOT NULL DEFAULT '',
            CONSTRAINT PrimaryKey_clientlevel PRIMARY KEY (등급코드)))"_s);
    const QString level = u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (?, ?) ON CONFLICT DO NOTHING"_s;
    insertRow(db, procedure, level, {0, u"일반"_s});
    insertRow(db, procedure, level, {1, u"우수"_s});

    DAO_AddField(db, u"고객"_s, u"등급"_s, dbLong, 0, false, u"UPDATE 고객 SET 등급 = ?"_s, {0});
    DAO_AddField(db, u"고객"_s, u"음력여부"_s, dbBoolean, 0, false, u"UPDATE 고객 SET 음력여부 = ?"_s, {0});
    createRelation(db, procedure, u"clevel_client"_s, u"고객"_s, u"등급"_s, u"고객등급"_s, u"등급코드"_s);

    for (const QString &table : {u"고객"_s, u"매입"_s, u"매출"_s, u"상품"_s, u"수금"_s, u"예약"_s, u"지불"_s}) {
        DAO_AddField(db, table, u"등록자리"_s, dbText, 1, false,
                     u"UPDATE "_s + DaoDatabase::quoteName(table) + u" SET 등록자리 = ?"_s, {u"0"_s}, u"0"_s);
    }
    return !db.definitionFailed();
}

bool DBVer_2(DaoDatabase &db)
{
    if (!db.isOpen()) {
        reportStep(u"DBVer_2"_s, kErrNoObject);
        return false;
    }
    db.clearDefinitionFailed();
    DAO_AddField(db, u"상품"_s, u"바코드"_s, dbText, 20, true, u"UPDATE 상품 SET 바코드 = ?"_s, {kEmptyText});
    DAO_AddField(db, u"고객"_s, u"바코드"_s, dbText, 20, true, u"UPDATE 고객 SET 바코드 = ?"_s, {kEmptyText});
    return !db.definitionFailed();
}

bool DBVer_3(DaoDatabase &db)
{
    const QString procedure = u"DBVer_3"_s;
    if (!db.isOpen()) {
        reportStep(procedure, {AdoError::kObjectMissing, u"개체 변수가 설정되지 않았습니다."_s});
        return false;
    }
    // An older database has no record of the database password and would
    // open with any password: it takes this installation's with the upgrade.
    const QString password = InstallSettings::dataBasePassword();
    const QString passwordRecord = password.isEmpty() ? QString() : PasswordRecord::make(password);

    // Won become whole ten-thousandths. The conversion and the version that
    // says it was made land together: a second run would multiply again.
    // On the server the role's password is the check: no record is kept.
    const bool server = DbEngine::isServer(db.connection());
    ErrInfo err;
    DbTransaction unit(db.connection());
    bool ok = unit.begun();
    if (!ok)
        err = unit.error();
    ok = ok
         && (server
             || (db.execute(u"CREATE TABLE IF NOT EXISTS 접속암호 (암호기록 TEXT NOT NULL)"_s, {}, &err)
                 && (passwordRecord.isEmpty()
                     || db.execute(u"INSERT INTO 접속암호 (암호기록) SELECT ? "
                                   u"WHERE NOT EXISTS (SELECT 1 FROM 접속암호)"_s,
                                   {passwordRecord}, &err))));
    for (const Schema::MoneyColumns &money : Schema::mainMoneyColumns()) {
        if (!ok)
            break;
        QStringList sets;
        for (const QString &column : money.columns) {
            const QString name = DaoDatabase::quoteName(column);
            sets << name + u" = CAST(ROUND("_s + name + u" * 10000) AS BIGINT)"_s;
        }
        ok = db.execute(u"UPDATE "_s + DaoDatabase::quoteName(money.table) + u" SET "_s + sets.join(u", "_s), {}, &err);
    }
    const QString version = u"3"_s;
    ok = ok && db.execute(u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s, {version, kDBVerKey}, &err)
         && db.execute(u"INSERT INTO 환경설정 (구분, 설정값) SELECT ?, ? "
                       u"WHERE NOT EXISTS (SELECT 1 FROM 환경설정 WHERE 구분 = ?)"_s,
                       {kDBVerKey, version, kDBVerKey}, &err);
    if (ok && !unit.commit()) {
        ok = false;
        err = unit.error();
    }
    if (!ok) {
        unit.rollback();
        reportStep(procedure, err);
    }
    return ok;
}

bool DAO_AddField(DaoDatabase &db, const QString &table, const QString &field, int type, int size,
                  bool allowZeroLength, const QString &sql, const QVariantList &sqlParams,
                  const QVariant &defaultValue)
{
    // SQLite keeps "" in any text column; the flag only matters to engines
    // that refuse it.
    Q_UNUSED(allowZeroLength);

    const auto report = [&](const ErrInfo &err) {
        MsgBox(u"Error "_s + QString::number(err.number) + u" ("_s + err.description
                   + u") in procedure DAO_AddField of Module mdlCommonLV\r\n[TABLE]: "_s + table
                   + u",    [FIELD]: "_s + field,
               vbOKOnly);
    };

    const bool tableFound = db.tableExists(table);
    if (!tableFound)
        report({3265, u"이 컬렉션에서 항목을 찾을 수 없습니다."_s});
    else if (db.hasField(table, field))
        return false;

    // Every statement is tried and reports its own failure.
    ErrInfo err;
    const std::optional<QString> definition = columnDefinition(type, size, defaultValue);
    if (!definition) {
        report({3259, u"잘못된 필드 데이터 형식입니다."_s});
    } else if (!db.execute(u"ALTER TABLE "_s + DaoDatabase::quoteName(table) + u" ADD COLUMN "_s
                               + DaoDatabase::quoteName(field) + u' ' + *definition,
                           {}, &err)) {
        report(err);
    }
    if (!db.hasField(table, field))
        db.noteDefinitionFailed();

    if (!sql.isEmpty() && !db.execute(sql, sqlParams, &err))
        report(err);
    return tableFound;
}

bool AddSaleTypeDefaults(DaoDatabase &db, ErrInfo *err)
{
    const QString insert = u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"_s;
    return db.execute(insert, {0, u"매장"_s, 0}, err) && db.execute(insert, {1, u"출장"_s, 16711680}, err);
}
