#pragma once

// What the combo and list boxes of coded records offer: the statement of
// each kind of list, and the reading of a list's rows (code first, name
// second) on the main connection.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace ComboSources {

// A list's statement and the values it binds.
struct Source {
    QString sql;
    QVariantList params;
};

// The customers and suppliers of one kind (고객구분), or all of them when
// the kind is -1; the staff of one kind (직원구분) or all; each in code order.
Source Clients(int kind);
Source Staff(int kind);
// The products in code order, never the built-in product 0.
Source Products();
// The customer levels in code order.
Source ClientLevels();

// One row of a list: the code as stored (Null stays Null) and the name
// (Null reads as the empty text).
struct Row {
    QVariant code;
    QString name;
};

// The rows sql selects, in its order: all of them, or nullopt when they
// could not be read whole - the query not opened, or its rows stopped
// coming part-way (told once, by the recordset routine). A list is never
// made of the rows before a failure.
std::optional<QList<Row>> ReadRows(const QString &sql, const QVariantList &params);

}
