/*
 * Builds SQLite files with the schema and a few records of an older release, at version 0, 1 or 2,
 * for upgrade tests to start from. definitions gives the CREATE TABLE and CREATE INDEX statements
 * for a version, and rows gives the statements that fill them in an order their foreign keys
 * accept. create runs both in one transaction on a file that must not exist yet, then adds the
 * second step's columns for version 2, and finally runs any extra statements. Versions above 1
 * start from the version-1 schema and rows, and versions above 2 come out the same as 2.
 */
#include "tests/testkit/UpgradeFixtures.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace UpgradeFixtures {

namespace {

// A table as "CREATE TABLE name (columns[, added][, constraints])".
QString table(const QString &name, const QStringList &columns, const QStringList &added = {},
              const QStringList &constraints = {})
{
    // Columns come first, then added columns, then table constraints, since SQL wants constraints
    // after the column definitions. For example, table("x", {"a INTEGER"}, {"b TEXT"}) gives
    // CREATE TABLE x ( a INTEGER, b TEXT), with each item on its own indented line.
    return u"CREATE TABLE "_s + name + u" (\n    "_s + (columns + added + constraints).join(u",\n    "_s) + u')';
}

}

// A version of 1 or more gives the version-1 schema and anything lower gives version 0. Tables
// named in a foreign key are created before the tables that reference them, and the indexes come
// after all tables.
QStringList definitions(int version)
{
    const bool v1 = version >= 1;
    // What the first upgrade step of the old release appended to each table.
    const QStringList terminal = v1 ? QStringList{u"등록자리 TEXT(1) DEFAULT '0'"_s} : QStringList{};
    // The customer table gains three columns at version 1, including 등급, whose constraint
    // references 고객등급. That table and 매출구분 are therefore created first.
    const QStringList clientAdded = v1 ? QStringList{u"등급 INTEGER NOT NULL DEFAULT 0"_s,
                                                     u"음력여부 INTEGER NOT NULL DEFAULT 0"_s,
                                                     u"등록자리 TEXT(1) DEFAULT '0'"_s}
                                       : QStringList{};

    QStringList out;
    if (v1) {
        out << uR"(CREATE TABLE 매출구분 (
            구분코드 INTEGER NOT NULL,
            구분명 TEXT(20) NOT NULL DEFAULT '',
            구분색 INTEGER NOT NULL DEFAULT 0,
            CONSTRAINT PrimaryKey_saletype PRIMARY KEY (구분코드)))"_s
            << uR"(CREATE TABLE 고객등급 (
            등급코드 INTEGER NOT NULL,
            등급명 TEXT(20) NOT NULL DEFAULT '',
            CONSTRAINT PrimaryKey_clientlevel PRIMARY KEY (등급코드)))"_s;
    }

    out << table(u"고객"_s,
                 {u"고객코드 INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"고객구분 INTEGER NOT NULL DEFAULT 0"_s,
                  u"고객명 TEXT(50) DEFAULT ''"_s, u"고객약명 TEXT(30) DEFAULT ''"_s,
                  u"초기미수금 NUMERIC NOT NULL DEFAULT 0"_s, u"현재미수금 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"초기포인트 INTEGER NOT NULL DEFAULT 0"_s, u"현재포인트 INTEGER NOT NULL DEFAULT 0"_s,
                  u"전화번호1 TEXT(20) DEFAULT ''"_s, u"전화번호2 TEXT(20) DEFAULT ''"_s,
                  u"전화번호3 TEXT(20) DEFAULT ''"_s, u"전화번호4 TEXT(20) DEFAULT ''"_s,
                  u"전화번호5 TEXT(20) DEFAULT ''"_s, u"전화번호6 TEXT(20) DEFAULT ''"_s,
                  u"우편번호 TEXT(10) DEFAULT ''"_s, u"주소일반 TEXT(100) DEFAULT ''"_s,
                  u"주소상세 TEXT(100) DEFAULT ''"_s, u"생일 TEXT(10) DEFAULT ''"_s, u"기념일 TEXT(10) DEFAULT ''"_s,
                  u"대표자명 TEXT(30) DEFAULT ''"_s, u"사업자번호 TEXT(20) DEFAULT ''"_s, u"업태 TEXT(50) DEFAULT ''"_s,
                  u"종목 TEXT(50) DEFAULT ''"_s, u"메모 TEXT(255) DEFAULT ''"_s, u"고객등록일자 TEXT(10) DEFAULT ''"_s,
                  u"최종수정일 TEXT"_s},
                 clientAdded,
                 v1 ? QStringList{u"CONSTRAINT clevel_client FOREIGN KEY (등급) REFERENCES 고객등급 (등급코드)"_s}
                    : QStringList{});
    // 상품코드 is a plain INTEGER PRIMARY KEY without AUTOINCREMENT, so the inserts give codes
    // themselves, including the placeholder code 0.
    out << table(u"상품"_s,
                 {u"상품코드 INTEGER NOT NULL PRIMARY KEY"_s, u"상품명 TEXT(50) DEFAULT ''"_s,
                  u"판매단가 REAL NOT NULL DEFAULT 0"_s, u"매입단가 REAL NOT NULL DEFAULT 0"_s,
                  u"단위 TEXT(20) DEFAULT ''"_s, u"포인트 INTEGER NOT NULL DEFAULT 0"_s,
                  u"초기재고 REAL NOT NULL DEFAULT 0"_s, u"현재재고 REAL NOT NULL DEFAULT 0"_s,
                  u"비재고여부 INTEGER NOT NULL DEFAULT 0"_s, u"메모 TEXT(255) DEFAULT ''"_s,
                  u"상품등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s},
                 terminal);
    out << table(u"직원"_s,
                 {u"직원코드 INTEGER NOT NULL PRIMARY KEY"_s, u"직원명 TEXT(50) DEFAULT ''"_s,
                  u"직원구분 INTEGER NOT NULL DEFAULT 0"_s, u"입사일자 TEXT(10) DEFAULT ''"_s,
                  u"퇴사일자 TEXT(10) DEFAULT ''"_s, u"메모 TEXT(255) DEFAULT ''"_s, u"전화번호1 TEXT(20) DEFAULT ''"_s,
                  u"전화번호2 TEXT(20) DEFAULT ''"_s, u"우편번호 TEXT(10) DEFAULT ''"_s,
                  u"주소일반 TEXT(100) DEFAULT ''"_s, u"주소상세 TEXT(100) DEFAULT ''"_s, u"생일 TEXT(10) DEFAULT ''"_s,
                  u"기념일 TEXT(10) DEFAULT ''"_s, u"직원등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s});
    out << table(u"신용카드"_s,
                 {u"카드코드 INTEGER NOT NULL PRIMARY KEY"_s, u"카드이름 TEXT(50) DEFAULT ''"_s,
                  u"수수료율 REAL NOT NULL DEFAULT 0"_s, u"메모 TEXT(255) DEFAULT ''"_s,
                  u"자료등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s});
    // With foreign keys on, each 매출 row must find its 고객, 상품 and 직원. 상품코드 and 담당자 default to 0,
    // and rows() backs that value with placeholder records.
    out << table(u"매출"_s,
                 {u"매출코드 INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"매출일자 TEXT(10) DEFAULT ''"_s,
                  u"접수시간 TEXT(5) DEFAULT ''"_s, u"고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드)"_s,
                  u"상품코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 상품 (상품코드)"_s, u"수량 REAL NOT NULL DEFAULT 0"_s,
                  u"단가 REAL NOT NULL DEFAULT 0"_s, u"할인금액 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"합계금액 NUMERIC NOT NULL DEFAULT 0"_s, u"판매구분 INTEGER NOT NULL DEFAULT 0"_s,
                  u"담당자 INTEGER NOT NULL DEFAULT 0 REFERENCES 직원 (직원코드)"_s,
                  u"판매완료 INTEGER NOT NULL DEFAULT 0"_s, u"포인트 INTEGER NOT NULL DEFAULT 0"_s,
                  u"메모 TEXT DEFAULT ''"_s, u"매출등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s},
                 terminal,
                 v1 ? QStringList{u"CONSTRAINT saletype_sale FOREIGN KEY (판매구분) REFERENCES 매출구분 (구분코드)"_s}
                    : QStringList{});
    // 매출코드 here is a plain integer with no foreign key, unlike 고객코드 and 카드코드.
    out << table(u"수금"_s,
                 {u"수금코드 INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"수금일자 TEXT(10) DEFAULT ''"_s,
                  u"고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드)"_s, u"수금구분 INTEGER NOT NULL DEFAULT 0"_s,
                  u"수금액 NUMERIC NOT NULL DEFAULT 0"_s, u"할인금액 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"수수료 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"카드코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 신용카드 (카드코드)"_s,
                  u"매출코드 INTEGER NOT NULL DEFAULT 0"_s, u"사용포인트 INTEGER NOT NULL DEFAULT 0"_s,
                  u"메모 TEXT(255) DEFAULT ''"_s, u"수금등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s},
                 terminal);
    out << table(u"지불"_s,
                 {u"지불코드 INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"지불일자 TEXT(10) DEFAULT ''"_s,
                  u"고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드)"_s, u"지불구분 INTEGER NOT NULL DEFAULT 0"_s,
                  u"지불액 NUMERIC NOT NULL DEFAULT 0"_s, u"할인금액 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"카드코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 신용카드 (카드코드)"_s,
                  u"메모 TEXT(255) DEFAULT ''"_s, u"자료등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s},
                 terminal);
    out << table(u"매입"_s,
                 {u"매입코드 INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"매입일자 TEXT(10) DEFAULT ''"_s,
                  u"고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드)"_s,
                  u"상품코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 상품 (상품코드)"_s, u"수량 REAL NOT NULL DEFAULT 0"_s,
                  u"단가 REAL NOT NULL DEFAULT 0"_s, u"할인금액 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"합계금액 NUMERIC NOT NULL DEFAULT 0"_s, u"메모 TEXT DEFAULT ''"_s,
                  u"자료등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s},
                 terminal);
    out << table(u"예약"_s,
                 {u"예약코드 INTEGER PRIMARY KEY AUTOINCREMENT"_s, u"예약일자 TEXT(10) DEFAULT ''"_s,
                  u"예약시간 TEXT(5) DEFAULT ''"_s, u"고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드)"_s,
                  u"상품코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 상품 (상품코드)"_s, u"수량 REAL NOT NULL DEFAULT 0"_s,
                  u"단가 REAL NOT NULL DEFAULT 0"_s, u"합계금액 NUMERIC NOT NULL DEFAULT 0"_s,
                  u"판매구분 INTEGER NOT NULL DEFAULT 0"_s, u"메모 TEXT DEFAULT ''"_s,
                  u"자료등록일자 TEXT(10) DEFAULT ''"_s, u"최종수정일 TEXT"_s},
                 terminal,
                 v1 ? QStringList{u"CONSTRAINT saletype_resv FOREIGN KEY (판매구분) REFERENCES 매출구분 (구분코드)"_s}
                    : QStringList{});
    // 환경설정 holds name/value pairs. From version 1 the DBVer row that marks the schema version
    // lives here.
    out << u"CREATE TABLE 환경설정 (구분 TEXT, 설정값 TEXT)"_s
        << u"CREATE TABLE 보안설정 (폼이름 TEXT, 폼설명 TEXT DEFAULT '', 사용권한 INTEGER NOT NULL DEFAULT 0, 메모 TEXT DEFAULT '')"_s
        << table(u"사용자정보"_s,
                 {u"상호명 TEXT(50) DEFAULT ''"_s, u"대표자명 TEXT(30) DEFAULT ''"_s, u"사업자번호 TEXT(20) DEFAULT ''"_s,
                  u"우편번호 TEXT(10) DEFAULT ''"_s, u"주소일반 TEXT(100) DEFAULT ''"_s,
                  u"주소상세 TEXT(100) DEFAULT ''"_s, u"전화번호 TEXT(20) DEFAULT ''"_s, u"팩스번호 TEXT(20) DEFAULT ''"_s,
                  u"업태 TEXT(50) DEFAULT ''"_s, u"종목 TEXT(50) DEFAULT ''"_s, u"자료등록일자 TEXT(10) DEFAULT ''"_s,
                  u"최종수정일 TEXT"_s});

    // 보안설정 form names are unique regardless of case through COLLATE NOCASE, and no two products
    // may share a 상품명.
    out << u"CREATE UNIQUE INDEX 상품_상품명 ON 상품 (상품명)"_s
        << u"CREATE UNIQUE INDEX 환경설정_구분 ON 환경설정 (구분)"_s
        << u"CREATE UNIQUE INDEX 보안설정_폼이름 ON 보안설정 (폼이름 COLLATE NOCASE)"_s
        << u"CREATE INDEX 고객_고객명 ON 고객 (고객명)"_s
        << u"CREATE INDEX 매출_매출일자 ON 매출 (매출일자)"_s
        << u"CREATE INDEX 매출_고객코드 ON 매출 (고객코드, 매출일자)"_s
        << u"CREATE INDEX 매출_상품코드 ON 매출 (상품코드, 매출일자)"_s
        << u"CREATE INDEX 매출_담당자 ON 매출 (담당자)"_s
        << u"CREATE INDEX 매출_최종수정일 ON 매출 (최종수정일)"_s
        << u"CREATE INDEX 수금_수금일자 ON 수금 (수금일자)"_s
        << u"CREATE INDEX 수금_고객코드 ON 수금 (고객코드, 수금일자)"_s
        << u"CREATE INDEX 수금_매출코드 ON 수금 (매출코드)"_s
        << u"CREATE INDEX 수금_카드코드 ON 수금 (카드코드)"_s
        << u"CREATE INDEX 지불_지불일자 ON 지불 (지불일자)"_s
        << u"CREATE INDEX 지불_고객코드 ON 지불 (고객코드, 지불일자)"_s
        << u"CREATE INDEX 지불_카드코드 ON 지불 (카드코드)"_s
        << u"CREATE INDEX 매입_매입일자 ON 매입 (매입일자)"_s
        << u"CREATE INDEX 매입_고객코드 ON 매입 (고객코드, 매입일자)"_s
        << u"CREATE INDEX 매입_상품코드 ON 매입 (상품코드, 매입일자)"_s
        << u"CREATE INDEX 예약_예약일자 ON 예약 (예약일자, 예약시간)"_s
        << u"CREATE INDEX 예약_고객코드 ON 예약 (고객코드)"_s
        << u"CREATE INDEX 예약_상품코드 ON 예약 (상품코드)"_s;
    // Indexes on the columns that version 1 adds.
    if (v1) {
        out << u"CREATE INDEX 고객_등급 ON 고객 (등급)"_s
            << u"CREATE INDEX 매출_판매구분 ON 매출 (판매구분)"_s
            << u"CREATE INDEX 예약_판매구분 ON 예약 (판매구분)"_s;
    }
    return out;
}

// The insert order suits the foreign keys that create() turns on: placeholders with code 0 first,
// then customers, products, staff and cards, then the records that point at them.
QList<Statement> rows(int version)
{
    // One 최종수정일 value shared by every row that sets it.
    const QString stamp = u"2019-05-02 11:20:00"_s;
    // The first three rows, with code 0 and empty names, are targets for columns that default to
    // 0, such as 담당자 0 on the second sale and 카드코드 0 on the payment. Customers get AUTOINCREMENT
    // codes 1 upward in insert order, as do the sales, so the 수금 row's 매출코드 3 is the third sale,
    // customer 2's. Its fee of 375 is 15000 × 2.5%, card 1's rate.
    QList<Statement> out = {
        {u"INSERT INTO 상품 (상품코드, 상품명, 비재고여부) VALUES (?, ?, ?)"_s, {0, u""_s, 1}},
        {u"INSERT INTO 직원 (직원코드, 직원명, 직원구분) VALUES (?, ?, ?)"_s, {0, u""_s, 1}},
        {u"INSERT INTO 신용카드 (카드코드, 카드이름) VALUES (?, ?)"_s, {0, u""_s}},

        {u"INSERT INTO 고객 (고객구분, 고객명, 고객약명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 전화번호1, "
         u"생일, 메모, 고객등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {0, u"김민지"_s, u"민지"_s, 10000, 35500, 100, 370, u"010-1234-5678"_s, u"1990-04-01"_s, u"단골"_s,
          u"2019-01-03"_s, stamp}},
        {u"INSERT INTO 고객 (고객구분, 고객명, 고객약명, 초기미수금, 현재미수금, 초기포인트, 현재포인트, 전화번호1, "
         u"고객등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {0, u"이서준"_s, u""_s, 0, 0, 0, 150, u"010-2222-3333"_s, u"2019-02-10"_s, stamp}},
        {u"INSERT INTO 고객 (고객구분, 고객명, 대표자명, 사업자번호, 초기미수금, 현재미수금, 고객등록일자, 최종수정일) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {1, u"(주)헤어뷰티상사"_s, u"박대표"_s, u"123-45-67890"_s, 50000, 92000, u"2019-01-02"_s, stamp}},
        {u"INSERT INTO 고객 (고객구분, 고객명, 고객등록일자, 최종수정일) VALUES (?, ?, ?, ?)"_s,
         {0, u"최하늘"_s, u"2019-03-01"_s, stamp}},
        {u"INSERT INTO 고객 (고객구분, 고객명, 고객등록일자, 최종수정일) VALUES (?, ?, ?, ?)"_s,
         {0, u"지운고객"_s, u"2019-03-02"_s, stamp}},
        // Its number stays given out after the delete.
        {u"DELETE FROM 고객 WHERE 고객코드 = ?"_s, {kLastCustomerNumber}},

        {u"INSERT INTO 상품 (상품코드, 상품명, 판매단가, 매입단가, 단위, 포인트, 초기재고, 현재재고, 비재고여부, "
         u"상품등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {1, u"여성커트"_s, 15000.0, 0.0, u"회"_s, 150, 0.0, 0.0, 1, u"2019-01-02"_s, stamp}},
        {u"INSERT INTO 상품 (상품코드, 상품명, 판매단가, 매입단가, 단위, 포인트, 초기재고, 현재재고, 비재고여부, "
         u"상품등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {2, u"샴푸 500ml"_s, 12000.0, 7000.0, u"개"_s, 120, 10.0, 19.0, 0, u"2019-01-02"_s, stamp}},
        {u"INSERT INTO 직원 (직원코드, 직원명, 직원구분, 입사일자, 직원등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?)"_s,
         {1, u"정디자이너"_s, 1, u"2018-12-01"_s, u"2019-01-02"_s, stamp}},
        {u"INSERT INTO 신용카드 (카드코드, 카드이름, 수수료율, 자료등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?)"_s,
         {1, u"국민카드"_s, 2.5, u"2019-01-02"_s, stamp}},

        {u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 판매구분, 담당자, "
         u"판매완료, 포인트, 메모, 매출등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-05-01"_s, u"10:30"_s, 1, 1, 1.0, 15000.0, 0, 15000, 0, 1, 1, 150, u""_s, u"2019-05-01"_s, stamp}},
        {u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 판매구분, 담당자, "
         u"판매완료, 포인트, 메모, 매출등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-05-02"_s, u"14:00"_s, 1, 2, 1.0, 12000.0, 1500.5, 10500, 1, 0, 1, 120, u"출장 방문"_s,
          u"2019-05-02"_s, stamp}},
        {u"INSERT INTO 매출 (매출일자, 접수시간, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 판매구분, 담당자, "
         u"판매완료, 포인트, 메모, 매출등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-05-02"_s, u"15:10"_s, 2, 1, 1.0, 15000.0, 0, 15000, 0, 1, 1, 150, u""_s, u"2019-05-02"_s, stamp}},
        {u"INSERT INTO 수금 (수금일자, 고객코드, 수금구분, 수금액, 할인금액, 수수료, 카드코드, 매출코드, 사용포인트, 메모, "
         u"수금등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-05-01"_s, 2, 1, 15000, 0, 375, 1, 3, 0, u""_s, u"2019-05-01"_s, stamp}},
        {u"INSERT INTO 매입 (매입일자, 고객코드, 상품코드, 수량, 단가, 할인금액, 합계금액, 메모, 자료등록일자, 최종수정일) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-04-20"_s, 3, 2, 10.0, 7000.0, 0, 70000, u""_s, u"2019-04-20"_s, stamp}},
        {u"INSERT INTO 지불 (지불일자, 고객코드, 지불구분, 지불액, 할인금액, 카드코드, 메모, 자료등록일자, 최종수정일) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-04-30"_s, 3, 0, 28000, 0, 0, u""_s, u"2019-04-30"_s, stamp}},
        {u"INSERT INTO 예약 (예약일자, 예약시간, 고객코드, 상품코드, 수량, 단가, 합계금액, 판매구분, 메모, 자료등록일자, "
         u"최종수정일) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
         {u"2019-05-10"_s, u"11:00"_s, 4, 1, 1.0, 15000.0, 15000, 1, u""_s, u"2019-05-02"_s, stamp}},

        {u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?)"_s, {u"포인트관리방식"_s, u"0"_s}},
        {u"INSERT INTO 보안설정 (폼이름, 폼설명, 사용권한, 메모) VALUES (?, ?, ?, ?)"_s,
         {u"FrmClient"_s, u"고객관리"_s, 1, u""_s}},
        {u"INSERT INTO 사용자정보 (상호명, 대표자명, 사업자번호, 전화번호, 자료등록일자, 최종수정일) VALUES (?, ?, ?, ?, ?, ?)"_s,
         {u"누리 헤어"_s, u"한원장"_s, u"220-81-12345"_s, u"02-555-1234"_s, u"2019-01-02"_s, stamp}},
    };
    // Prepending in reverse puts 매출구분 0 and 1, then 고객등급 0 and 1, at the head of the list. This
    // comes ahead of the customers, whose 등급 defaults to 0, and of the sale and reservation with
    // 판매구분 1.
    if (version >= 1) {
        out.prepend({u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (?, ?)"_s, {1, u"우수"_s}});
        out.prepend({u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (?, ?)"_s, {0, u"일반"_s}});
        out.prepend({u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (?, ?, ?)"_s, {1, u"출장"_s, 16711680}});
        out.prepend({u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (?, ?, ?)"_s, {0, u"매장"_s, 0}});
        // Customer 1 and sale 2 get values other than the column defaults, so the columns added at
        // version 1 hold more than their defaults.
        out.append({u"UPDATE 고객 SET 등급 = ?, 음력여부 = ? WHERE 고객코드 = ?"_s, {1, 1, 1}});
        out.append({u"UPDATE 매출 SET 등록자리 = ? WHERE 매출코드 = ?"_s, {u"2"_s, 2}});
        // DBVer is written only here, so a version-0 file has no version row at all.
        out.append({u"INSERT INTO 환경설정 (구분, 설정값) VALUES (?, ?)"_s, {u"DBVer"_s, u"1"_s}});
    }
    return out;
}

// Returns false, with the failing statement's error and its SQL in *error, when a statement fails.
bool create(const QString &file, int version, const QStringList &extra, QString *error)
{
    // An existing file is refused instead of being opened and added to.
    if (QFile::exists(file)) {
        if (error)
            *error = u"file exists: "_s + file;
        return false;
    }
    // A unique connection name lets several fixtures be built at once without sharing a Qt
    // connection.
    const QString name = u"fixture-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        // If the open fails, every run call returns at once, so create returns false without
        // writing *error.
        ok = db.open();
        QSqlQuery q(db);
        // Stops at the first failure: after it, later calls do nothing and ok stays false, and
        // *error keeps the failing statement's error followed by its SQL.
        auto run = [&](const QString &sql, const QVariantList &values) {
            if (!ok)
                return;
            ok = q.prepare(sql);
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = ok && q.exec();
            if (!ok && error)
                *error = q.lastError().text() + u"\n"_s + sql;
        };
        run(u"PRAGMA foreign_keys = ON"_s, {});
        run(u"BEGIN"_s, {});
        // Versions 2 and above are built from the version-1 schema and rows, followed by the step
        // below.
        const int base = std::min(version, 1);
        for (const QString &sql : definitions(base))
            run(sql, {});
        for (const Statement &s : rows(base))
            run(s.sql, s.values);
        // Every product and customer gets an empty barcode, and the DBVer row written by rows(1)
        // moves to 2.
        if (version >= 2) {
            // The barcode columns as the second step adds them; money still in won.
            run(u"ALTER TABLE 상품 ADD COLUMN 바코드 TEXT(20) DEFAULT ''"_s, {});
            run(u"ALTER TABLE 고객 ADD COLUMN 바코드 TEXT(20) DEFAULT ''"_s, {});
            run(u"UPDATE 상품 SET 바코드 = ?"_s, {u""_s});
            run(u"UPDATE 고객 SET 바코드 = ?"_s, {u""_s});
            run(u"UPDATE 환경설정 SET 설정값 = ? WHERE 구분 = ?"_s, {u"2"_s, u"DBVer"_s});
        }
        // After a failed statement the COMMIT is skipped too, so nothing from the transaction is
        // committed.
        run(u"COMMIT"_s, {});
        // Extra statements run after the commit, each one on its own, still with foreign keys on.
        for (const QString &sql : extra)
            run(sql, {});
        // The query and the connection are finished inside the block, so no handle is left when
        // removeDatabase drops the connection.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}
