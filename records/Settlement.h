#pragma once

// What a receipt (수금, from a customer) and a payment (지불, to a supplier)
// share: a row whose sum (amount + discount) is taken off its party's
// 현재미수금 and, for a receipt, whose points spent are taken off
// 현재포인트. Save and delete post the difference against the row as stored
// now, in one write unit with the row.

#include "records/Money.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class WriteUnit;

class Settlement
{
public:
    // The table of one kind of settlement, as its record and the queries
    // that read it name it.
    struct Table {
        QString table;
        QString key;              // the engine's number
        QString date;             // the day the money moved
        QString registered;       // the registration-date column
        QStringList columns;      // written after 최종수정일, in the order of values()
        QString client = QStringLiteral("고객코드");
        QString type;
        QString amount;
        QString discount = QStringLiteral("할인금액");
        QString points;           // empty: the kind spends no points
        QString saleLine;         // the sale line the row settles; empty: none
        QString badCode;          // the warning of a code below 1
    };

    // The receipts from customers (수금) and the payments to suppliers (지불).
    static const Table &Receipts();
    static const Table &Payments();
    // The payment side when payments, else the receipt side.
    static const Table &Side(bool payments);

    // The values of the record as they are now.
    struct Values {
        int client = 0;
        int type = 0;
        Money amount;
        Money discount;
        int points = 0;
    };

    // Inserts (bNew; code then holds the new key) or rewrites the row code.
    // kindChanged runs when a rewrite changes the stored kind, before the
    // values are taken; values() gives the column values in the order of
    // Table::columns. check, when given, runs inside the unit before any
    // posting with the row's code (-1 for an insert) and fails the unit when
    // the row may not be written.
    static bool save(const Table &t, bool bNew, int &code, const std::function<Values()> &current,
                     const std::function<void(int storedType)> &kindChanged,
                     const std::function<QVariantList()> &values,
                     const std::function<void(WriteUnit &, int code)> &check = {});
    // Gives the stored row's sum (and points) back to its party and deletes it.
    static bool remove(const Table &t, int code);
    // Moves the row code to another party: its sum (and points) given back
    // to the party stored and taken off the new one, and its party and
    // 최종수정일 written, in one write unit (joined to the caller's).
    static bool moveToParty(const Table &t, int code, int party);

    static QString notFoundText(const Table &t, int code);
};
