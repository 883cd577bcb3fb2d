#pragma once

#include "platform/MsgBoxRouting.h"

#include <QString>

// One of the two short code tables kept by their own small windows: the
// sale categories (매출구분) and the customer levels (고객등급). Every change
// is one bound statement in its own write unit; the window tells the user.
struct CodeTableDef {
    QString table;
    QString codeColumn;
    QString nameColumn;
    // The sale categories also carry a colour, 0 for every category added.
    QString colourColumn;
    // The option that stores a list position of this table (기본판매구분 of
    // the sale categories); the row it points to is never deleted.
    QString positionOption;
};

const CodeTableDef &SaleTypeTable();
const CodeTableDef &ClientLevelTable();

class CodeTable
{
public:
    explicit CodeTable(const CodeTableDef &def) : m_def(def) {}

    // The highest code plus one, 1 for an empty table; -1 when the table
    // could not be read (the recordset routine has told the user).
    int NewCode() const;

    // Adds or renames a row; the number of rows written, -1 on an engine
    // error (err tells which).
    int Insert(int code, const QString &name, ErrInfo &err) const;
    int Rename(int code, const QString &name, ErrInfo &err) const;

    enum class DeleteOutcome { Deleted, NoRow, InUse, DefaultSaleType, Failed };
    // Deletes the row of the code. A row other rows refer to is InUse. A sale
    // category that the option 기본판매구분 points to (its list position in
    // code order) is refused as DefaultSaleType, so the option never points
    // at nothing; the option is read inside the unit.
    DeleteOutcome Delete(int code, ErrInfo &err) const;

private:
    const CodeTableDef &m_def;
};
