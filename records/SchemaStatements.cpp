#include "records/SchemaStatements.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace Schema {

QStringList mainTablesAt(int version)
{
    if (version < 0 || version > kCurrentSchemaVersion)
        return {};
    // Tables that a later version brought; every other table of the schema
    // is there since version 0.
    static const QList<std::pair<QString, int>> kAddedAt = {
        {u"매출구분"_s, 1},
        {u"고객등급"_s, 1},
    };
    static const QRegularExpression kCreateTable(u"^CREATE TABLE (\\S+) \\("_s);
    QStringList tables;
    for (const QString &sql : mainDatabaseStatements()) {
        const QRegularExpressionMatch m = kCreateTable.match(sql);
        if (!m.hasMatch())
            continue;
        const QString table = m.captured(1);
        const auto added = std::find_if(kAddedAt.cbegin(), kAddedAt.cend(),
                                        [&](const auto &entry) { return entry.first == table; });
        if (added == kAddedAt.cend() || added->second <= version)
            tables << table;
    }
    return tables;
}

QStringList mainDatabaseStatements()
{
    return {
        // Code tables.
        uR"(CREATE TABLE 매출구분 (
            구분코드 INTEGER NOT NULL,
            구분명 TEXT(20) NOT NULL DEFAULT '',
            구분색 INTEGER NOT NULL DEFAULT 0,
            CONSTRAINT PrimaryKey_saletype PRIMARY KEY (구분코드)))"_s,
        uR"(CREATE TABLE 고객등급 (
            등급코드 INTEGER NOT NULL,
            등급명 TEXT(20) NOT NULL DEFAULT '',
            CONSTRAINT PrimaryKey_clientlevel PRIMARY KEY (등급코드)))"_s,

        // Master records.
        uR"(CREATE TABLE 고객 (
            고객코드 INTEGER PRIMARY KEY AUTOINCREMENT,
            고객구분 INTEGER NOT NULL DEFAULT 0,
            고객명 TEXT(50) DEFAULT '',
            고객약명 TEXT(30) DEFAULT '',
            초기미수금 NUMERIC NOT NULL DEFAULT 0,
            현재미수금 NUMERIC NOT NULL DEFAULT 0,
            초기포인트 INTEGER NOT NULL DEFAULT 0,
            현재포인트 INTEGER NOT NULL DEFAULT 0,
            전화번호1 TEXT(20) DEFAULT '',
            전화번호2 TEXT(20) DEFAULT '',
            전화번호3 TEXT(20) DEFAULT '',
            전화번호4 TEXT(20) DEFAULT '',
            전화번호5 TEXT(20) DEFAULT '',
            전화번호6 TEXT(20) DEFAULT '',
            우편번호 TEXT(10) DEFAULT '',
            주소일반 TEXT(100) DEFAULT '',
            주소상세 TEXT(100) DEFAULT '',
            생일 TEXT(10) DEFAULT '',
            기념일 TEXT(10) DEFAULT '',
            음력여부 INTEGER NOT NULL DEFAULT 0,
            대표자명 TEXT(30) DEFAULT '',
            사업자번호 TEXT(20) DEFAULT '',
            업태 TEXT(50) DEFAULT '',
            종목 TEXT(50) DEFAULT '',
            메모 TEXT(255) DEFAULT '',
            등급 INTEGER NOT NULL DEFAULT 0,
            바코드 TEXT(20) DEFAULT '',
            고객등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT,
            CONSTRAINT clevel_client FOREIGN KEY (등급) REFERENCES 고객등급 (등급코드)))"_s,
        uR"(CREATE TABLE 상품 (
            상품코드 INTEGER NOT NULL PRIMARY KEY,
            상품명 TEXT(50) DEFAULT '',
            판매단가 REAL NOT NULL DEFAULT 0,
            매입단가 REAL NOT NULL DEFAULT 0,
            단위 TEXT(20) DEFAULT '',
            포인트 INTEGER NOT NULL DEFAULT 0,
            초기재고 REAL NOT NULL DEFAULT 0,
            현재재고 REAL NOT NULL DEFAULT 0,
            비재고여부 INTEGER NOT NULL DEFAULT 0,
            바코드 TEXT(20) DEFAULT '',
            메모 TEXT(255) DEFAULT '',
            상품등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT))"_s,
        uR"(CREATE TABLE 직원 (
            직원코드 INTEGER NOT NULL PRIMARY KEY,
            직원명 TEXT(50) DEFAULT '',
            직원구분 INTEGER NOT NULL DEFAULT 0,
            입사일자 TEXT(10) DEFAULT '',
            퇴사일자 TEXT(10) DEFAULT '',
            메모 TEXT(255) DEFAULT '',
            전화번호1 TEXT(20) DEFAULT '',
            전화번호2 TEXT(20) DEFAULT '',
            우편번호 TEXT(10) DEFAULT '',
            주소일반 TEXT(100) DEFAULT '',
            주소상세 TEXT(100) DEFAULT '',
            생일 TEXT(10) DEFAULT '',
            기념일 TEXT(10) DEFAULT '',
            직원등록일자 TEXT(10) DEFAULT '',
            최종수정일 TEXT))"_s,
        uR"(CREATE TABLE 신용카드 (
            카드코드 INTEGER NOT NULL PRIMARY KEY,
            카드이름 TEXT(50) DEFAULT '',
            수수료율 REAL NOT NULL DEFAULT 0,
            메모 TEXT(255) DEFAULT '',
            자료등록일자 TEXT(10) DEFAULT '',
            최종수정일 TEXT))"_s,

        // Transactions.
        uR"(CREATE TABLE 매출 (
            매출코드 INTEGER PRIMARY KEY AUTOINCREMENT,
            매출일자 TEXT(10) DEFAULT '',
            접수시간 TEXT(5) DEFAULT '',
            고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드),
            상품코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 상품 (상품코드),
            수량 REAL NOT NULL DEFAULT 0,
            단가 REAL NOT NULL DEFAULT 0,
            할인금액 NUMERIC NOT NULL DEFAULT 0,
            합계금액 NUMERIC NOT NULL DEFAULT 0,
            판매구분 INTEGER NOT NULL DEFAULT 0,
            담당자 INTEGER NOT NULL DEFAULT 0 REFERENCES 직원 (직원코드),
            판매완료 INTEGER NOT NULL DEFAULT 0,
            포인트 INTEGER NOT NULL DEFAULT 0,
            메모 TEXT DEFAULT '',
            매출등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT,
            CONSTRAINT saletype_sale FOREIGN KEY (판매구분) REFERENCES 매출구분 (구분코드)))"_s,
        uR"(CREATE TABLE 수금 (
            수금코드 INTEGER PRIMARY KEY AUTOINCREMENT,
            수금일자 TEXT(10) DEFAULT '',
            고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드),
            수금구분 INTEGER NOT NULL DEFAULT 0,
            수금액 NUMERIC NOT NULL DEFAULT 0,
            할인금액 NUMERIC NOT NULL DEFAULT 0,
            수수료 NUMERIC NOT NULL DEFAULT 0,
            카드코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 신용카드 (카드코드),
            매출코드 INTEGER NOT NULL DEFAULT 0,
            사용포인트 INTEGER NOT NULL DEFAULT 0,
            메모 TEXT(255) DEFAULT '',
            수금등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT))"_s,
        uR"(CREATE TABLE 지불 (
            지불코드 INTEGER PRIMARY KEY AUTOINCREMENT,
            지불일자 TEXT(10) DEFAULT '',
            고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드),
            지불구분 INTEGER NOT NULL DEFAULT 0,
            지불액 NUMERIC NOT NULL DEFAULT 0,
            할인금액 NUMERIC NOT NULL DEFAULT 0,
            카드코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 신용카드 (카드코드),
            메모 TEXT(255) DEFAULT '',
            자료등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT))"_s,
        uR"(CREATE TABLE 매입 (
            매입코드 INTEGER PRIMARY KEY AUTOINCREMENT,
            매입일자 TEXT(10) DEFAULT '',
            고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드),
            상품코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 상품 (상품코드),
            수량 REAL NOT NULL DEFAULT 0,
            단가 REAL NOT NULL DEFAULT 0,
            할인금액 NUMERIC NOT NULL DEFAULT 0,
            합계금액 NUMERIC NOT NULL DEFAULT 0,
            메모 TEXT DEFAULT '',
            자료등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT))"_s,
        uR"(CREATE TABLE 예약 (
            예약코드 INTEGER PRIMARY KEY AUTOINCREMENT,
            예약일자 TEXT(10) DEFAULT '',
            예약시간 TEXT(5) DEFAULT '',
            고객코드 INTEGER NOT NULL REFERENCES 고객 (고객코드),
            상품코드 INTEGER NOT NULL DEFAULT 0 REFERENCES 상품 (상품코드),
            수량 REAL NOT NULL DEFAULT 0,
            단가 REAL NOT NULL DEFAULT 0,
            합계금액 NUMERIC NOT NULL DEFAULT 0,
            판매구분 INTEGER NOT NULL DEFAULT 0,
            메모 TEXT DEFAULT '',
            자료등록일자 TEXT(10) DEFAULT '',
            등록자리 TEXT(1) DEFAULT '0',
            최종수정일 TEXT,
            CONSTRAINT saletype_resv FOREIGN KEY (판매구분) REFERENCES 매출구분 (구분코드)))"_s,

        // Settings, rights and the shop.
        u"CREATE TABLE 환경설정 (구분 TEXT, 설정값 TEXT)"_s,
        u"CREATE TABLE 보안설정 (폼이름 TEXT, 폼설명 TEXT DEFAULT '', 사용권한 INTEGER NOT NULL DEFAULT 0, 메모 TEXT DEFAULT '')"_s,
        uR"(CREATE TABLE 사용자정보 (
            상호명 TEXT(50) DEFAULT '',
            대표자명 TEXT(30) DEFAULT '',
            사업자번호 TEXT(20) DEFAULT '',
            우편번호 TEXT(10) DEFAULT '',
            주소일반 TEXT(100) DEFAULT '',
            주소상세 TEXT(100) DEFAULT '',
            전화번호 TEXT(20) DEFAULT '',
            팩스번호 TEXT(20) DEFAULT '',
            업태 TEXT(50) DEFAULT '',
            종목 TEXT(50) DEFAULT '',
            자료등록일자 TEXT(10) DEFAULT '',
            최종수정일 TEXT))"_s,

        // Indexes: unique names and keys, then the date, party and product
        // columns so that a day, a party or a product is found without a
        // scan, and the referring columns so that a refused delete is quick
        // (those with few values are kept by maintainIndexes).
        u"CREATE UNIQUE INDEX 상품_상품명 ON 상품 (상품명)"_s,
        u"CREATE UNIQUE INDEX 환경설정_구분 ON 환경설정 (구분)"_s,
        u"CREATE UNIQUE INDEX 보안설정_폼이름 ON 보안설정 (폼이름 COLLATE NOCASE)"_s,
        u"CREATE INDEX 고객_고객명 ON 고객 (고객명)"_s,
        u"CREATE INDEX 고객_등급 ON 고객 (등급)"_s,
        u"CREATE INDEX 매출_매출일자 ON 매출 (매출일자)"_s,
        u"CREATE INDEX 매출_고객코드 ON 매출 (고객코드, 매출일자)"_s,
        u"CREATE INDEX 매출_최종수정일 ON 매출 (최종수정일)"_s,
        u"CREATE INDEX 수금_수금일자 ON 수금 (수금일자)"_s,
        u"CREATE INDEX 수금_고객코드 ON 수금 (고객코드, 수금일자)"_s,
        u"CREATE INDEX 수금_매출코드 ON 수금 (매출코드)"_s,
        u"CREATE INDEX 지불_지불일자 ON 지불 (지불일자)"_s,
        u"CREATE INDEX 지불_고객코드 ON 지불 (고객코드, 지불일자)"_s,
        u"CREATE INDEX 매입_매입일자 ON 매입 (매입일자)"_s,
        u"CREATE INDEX 매입_고객코드 ON 매입 (고객코드, 매입일자)"_s,
        u"CREATE INDEX 매입_상품코드 ON 매입 (상품코드, 매입일자)"_s,
        u"CREATE INDEX 예약_예약일자 ON 예약 (예약일자, 예약시간)"_s,
        u"CREATE INDEX 예약_고객코드 ON 예약 (고객코드)"_s,
        u"CREATE INDEX 예약_상품코드 ON 예약 (상품코드)"_s,

        // Built-in rows: code 0 stands for "none" in a transaction.
        u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (0, '매장', 0)"_s,
        u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (1, '출장', 16711680)"_s,
        u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (0, '일반')"_s,
        u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (1, '우수')"_s,
        u"INSERT INTO 상품 (상품코드, 상품명, 비재고여부) VALUES (0, '', 1)"_s,
        u"INSERT INTO 직원 (직원코드, 직원명, 직원구분) VALUES (0, '', 1)"_s,
        u"INSERT INTO 신용카드 (카드코드, 카드이름) VALUES (0, '')"_s,
        u"INSERT INTO 환경설정 (구분, 설정값) VALUES ('DBVer', '"_s + QString::number(kCurrentSchemaVersion) + u"')"_s,
    };
}

QList<TextSize> undeclaredTextSizes()
{
    return {
        {u"매출"_s, u"메모"_s, 255},
        {u"매입"_s, u"메모"_s, 255},
        {u"예약"_s, u"메모"_s, 255},
    };
}

QList<MoneyColumns> mainMoneyColumns()
{
    return {
        {u"고객"_s, {u"초기미수금"_s, u"현재미수금"_s}},
        {u"매출"_s, {u"할인금액"_s, u"합계금액"_s}},
        {u"수금"_s, {u"수금액"_s, u"할인금액"_s, u"수수료"_s}},
        {u"지불"_s, {u"지불액"_s, u"할인금액"_s}},
        {u"매입"_s, {u"할인금액"_s, u"합계금액"_s}},
        {u"예약"_s, {u"합계금액"_s}},
    };
}

QStringList maintainedIndexStatements()
{
    // A column with very few values (a category, a member of staff, a card)
    // is indexed together with the date: a month of one category is then a
    // range of that index, and its single-column index, which the planner
    // would take for such a query and read the category's whole history
    // through, is retired. The leading column still serves the relation
    // check when a category, employee or card is deleted.
    return {
        u"DROP INDEX IF EXISTS 매출_판매구분"_s,
        u"DROP INDEX IF EXISTS 매출_담당자"_s,
        u"DROP INDEX IF EXISTS 예약_판매구분"_s,
        u"DROP INDEX IF EXISTS 수금_카드코드"_s,
        u"DROP INDEX IF EXISTS 지불_카드코드"_s,
        u"DROP INDEX IF EXISTS 매출_상품코드"_s,
        u"CREATE INDEX IF NOT EXISTS 매출_판매구분_매출일자 ON 매출 (판매구분, 매출일자)"_s,
        u"CREATE INDEX IF NOT EXISTS 매출_담당자_매출일자 ON 매출 (담당자, 매출일자)"_s,
        u"CREATE INDEX IF NOT EXISTS 예약_판매구분_예약일자 ON 예약 (판매구분, 예약일자)"_s,
        u"CREATE INDEX IF NOT EXISTS 수금_카드코드_수금일자 ON 수금 (카드코드, 수금일자)"_s,
        u"CREATE INDEX IF NOT EXISTS 지불_카드코드_지불일자 ON 지불 (카드코드, 지불일자)"_s,
        // The verification examines the lines written since its last run.
        u"CREATE INDEX IF NOT EXISTS 매입_최종수정일 ON 매입 (최종수정일)"_s,
        // A product's sale lines by date. The stock ledger reads each
        // stock-managed product's lines, with quantity, price and customer,
        // from this index alone instead of fetching every line from the
        // table; it takes the place of the index on (상품코드, 매출일자).
        u"CREATE INDEX IF NOT EXISTS 매출_상품코드_수불 ON 매출 (상품코드, 매출일자, 수량, 단가, 고객코드)"_s,
        // A customer's sale lines and receipts by date, with the amounts and
        // points: what a customer carries into a period (the ledger's
        // balance brought forward) is summed from these indexes alone,
        // already grouped by customer, instead of fetching every earlier
        // line from the table. They take the place of the indexes on
        // (고객코드, 매출일자) and (고객코드, 수금일자).
        u"DROP INDEX IF EXISTS 매출_고객코드"_s,
        u"DROP INDEX IF EXISTS 수금_고객코드"_s,
        u"CREATE INDEX IF NOT EXISTS 매출_고객코드_잔액 ON 매출 (고객코드, 매출일자, 합계금액, 포인트)"_s,
        u"CREATE INDEX IF NOT EXISTS 수금_고객코드_잔액 ON 수금 (고객코드, 수금일자, 수금액, 할인금액, 사용포인트)"_s,
    };
}

// The stock reports' work tables. 정렬 puts a product's carried row before
// its dated rows whatever the collation; 순번 keeps the order of insertion.
QStringList stockReportTemplateStatements()
{
    return {
        uR"(CREATE TABLE 상품수불현황 (
            상품코드 INTEGER NOT NULL DEFAULT 0,
            상품명 TEXT DEFAULT '',
            일자 TEXT DEFAULT '',
            거래처명 TEXT DEFAULT '',
            입고수량 REAL NOT NULL DEFAULT 0,
            매입단가 REAL NOT NULL DEFAULT 0,
            출고수량 REAL NOT NULL DEFAULT 0,
            매출단가 REAL NOT NULL DEFAULT 0,
            현재고 REAL NOT NULL DEFAULT 0,
            정렬 INTEGER NOT NULL DEFAULT 1,
            순번 INTEGER PRIMARY KEY AUTOINCREMENT))"_s,
        uR"(CREATE TABLE 기간재고현황 (
            상품코드 INTEGER NOT NULL DEFAULT 0,
            상품명 TEXT DEFAULT '',
            전일재고수량 REAL NOT NULL DEFAULT 0,
            기간입고수량 REAL NOT NULL DEFAULT 0,
            기간출고수량 REAL NOT NULL DEFAULT 0,
            기말재고수량 REAL NOT NULL DEFAULT 0,
            재고단가 REAL NOT NULL DEFAULT 0,
            재고금액 NUMERIC NOT NULL DEFAULT 0,
            비재고여부 INTEGER NOT NULL DEFAULT 0))"_s,
    };
}

QStringList reportTemplateStatements()
{
    return QStringList{
        // Balances per party, the receivables report's; a figure that
        // could not be held (past the money's range) is Null.
        uR"(CREATE TABLE 고객별미수금 (
            고객코드 INTEGER NOT NULL,
            고객명 TEXT DEFAULT '',
            연락처 TEXT NOT NULL DEFAULT '',
            이월 NUMERIC DEFAULT 0,
            판매금액 NUMERIC DEFAULT 0,
            입금액 NUMERIC DEFAULT 0,
            미수금액 NUMERIC DEFAULT 0))"_s,
        u"CREATE INDEX 고객별미수금_고객코드 ON 고객별미수금 (고객코드)"_s,
        // Receipt or payment totals per period unit; money in the stored form.
        uR"(CREATE TABLE 기간입금집계 (
            날짜 TEXT NOT NULL DEFAULT '',
            현금 NUMERIC NOT NULL DEFAULT 0,
            카드 NUMERIC NOT NULL DEFAULT 0,
            포인트 NUMERIC NOT NULL DEFAULT 0,
            전체 NUMERIC NOT NULL DEFAULT 0))"_s,
        // The ledger: 정렬 0 puts a party's carried row before its dated
        // rows whatever the collation; 순번 keeps the order of insertion.
        uR"(CREATE TABLE 매출대입금 (
            고객코드 INTEGER NOT NULL DEFAULT 0,
            고객명 TEXT NOT NULL DEFAULT '',
            일자 TEXT NOT NULL DEFAULT '',
            상품명 TEXT NOT NULL DEFAULT '',
            수량 REAL NOT NULL DEFAULT 0,
            단가 REAL NOT NULL DEFAULT 0,
            할인금액 NUMERIC NOT NULL DEFAULT 0,
            판매금액 NUMERIC NOT NULL DEFAULT 0,
            입금액 NUMERIC NOT NULL DEFAULT 0,
            잔액 NUMERIC NOT NULL DEFAULT 0,
            정렬 INTEGER NOT NULL DEFAULT 1,
            순번 INTEGER PRIMARY KEY AUTOINCREMENT))"_s,
        // Points per customer.
        uR"(CREATE TABLE 고객별포인트 (
            고객코드 INTEGER NOT NULL,
            고객명 TEXT NOT NULL DEFAULT '',
            연락처 TEXT NOT NULL DEFAULT '',
            이월 INTEGER NOT NULL DEFAULT 0,
            적립액 INTEGER NOT NULL DEFAULT 0,
            사용액 INTEGER NOT NULL DEFAULT 0,
            잔여점수 INTEGER NOT NULL DEFAULT 0))"_s,
        // Purchase totals per period unit: 매장 the quantity, 배달 the amount.
        uR"(CREATE TABLE 기간매출집계 (
            날짜 TEXT NOT NULL DEFAULT '',
            매장 REAL NOT NULL DEFAULT 0,
            배달 NUMERIC NOT NULL DEFAULT 0,
            예비1 NUMERIC NOT NULL DEFAULT 0,
            예비2 NUMERIC NOT NULL DEFAULT 0))"_s,
    } + stockReportTemplateStatements();
}

QStringList postDatabaseStatements()
{
    return {u"CREATE TABLE Post (ZIPCODE TEXT, SIDO TEXT, GUGUN TEXT, DONG TEXT, BUNJI TEXT)"_s,
            u"CREATE INDEX Post_ZIPCODE ON Post (ZIPCODE)"_s, u"CREATE INDEX Post_DONG ON Post (DONG)"_s};
}

}
