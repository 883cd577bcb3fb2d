/*
 * Reads the two database blocks of a receipt, each with one query. Every value passes through
 * NullToStr. When a query cannot be opened, the block comes back default-constructed, with all its
 * texts empty.
 */
#include "records/ReceiptInfo.h"

#include "records/modAdoDB.h"

using namespace Qt::StringLiterals;

ReceiptShop ReadShopInfo(const QSqlDatabase &cn)
{
    ReceiptShop shop;
    RecordsetPtr rs;
    if (!OpenAdoRecordset(cn, rs,
                          u"SELECT 상호명, 대표자명, 사업자번호, 주소일반, 주소상세, 전화번호, 업태, 종목 FROM 사용자정보"_s))
        return shop;
    // Only the first row is read; an empty 사용자정보 leaves every field empty.
    if (!rs->eof()) {
        shop.name = NullToStr(rs->value(0));
        shop.owner = NullToStr(rs->value(1));
        shop.businessNo = NullToStr(rs->value(2));
        shop.address = NullToStr(rs->value(3));
        shop.addressDetail = NullToStr(rs->value(4));
        shop.tel = NullToStr(rs->value(5));
        shop.businessType = NullToStr(rs->value(6));
        shop.businessItem = NullToStr(rs->value(7));
    }
    CloseAdoObject(rs);
    return shop;
}

ReceiptClient ReadClientInfo(const QSqlDatabase &cn, int clientCode)
{
    ReceiptClient client;
    RecordsetPtr rs;
    // The code is bound as a parameter; a code with no customer row gives an empty block.
    if (!OpenAdoRecordset(cn, rs, u"SELECT 고객명, 전화번호1, 주소일반, 주소상세 FROM 고객 WHERE 고객코드 = ?"_s,
                          {clientCode}))
        return client;
    if (!rs->eof()) {
        client.name = NullToStr(rs->value(0));
        client.tel = NullToStr(rs->value(1));
        client.address = NullToStr(rs->value(2));
        client.addressDetail = NullToStr(rs->value(3));
    }
    CloseAdoObject(rs);
    return client;
}
