#pragma once

#include <QSqlDatabase>
#include <QString>

// The two blocks of a customer receipt that come from the database: the
// shop (first row of 사용자정보) and the customer of the receipt's lines.
// Every value is a text, empty for Null; a block whose row is missing (or
// cannot be read) has all its values empty, so the receipt still prints
// its labels.

struct ReceiptShop {
    QString name;          // 상호명
    QString owner;         // 대표자명
    QString businessNo;    // 사업자번호
    QString address;       // 주소일반
    QString addressDetail; // 주소상세
    QString tel;           // 전화번호
    QString businessType;  // 업태
    QString businessItem;  // 종목
};

struct ReceiptClient {
    QString name;          // 고객명
    QString tel;           // 전화번호1
    QString address;       // 주소일반
    QString addressDetail; // 주소상세
};

ReceiptShop ReadShopInfo(const QSqlDatabase &cn);
ReceiptClient ReadClientInfo(const QSqlDatabase &cn, int clientCode);
