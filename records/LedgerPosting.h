#pragma once

// The running-total postings of the transaction records, made inside the
// caller's write unit. Each returns false when the posting did not land; a
// refusal of the owner (CClient, CProduct) has been told by the owner, any
// other failure is kept in `failure` to be told after the unit rolled back.

#include "records/Money.h"
#include "records/UnitFailure.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class DbTransaction;
class RowReader;

namespace Ledger {

// 현재미수금 of a party += change (nothing to do for 0). A change that
// could not be worked out within the currency's range (nullopt) is an
// overflow, and so is a balance it would push past that range.
bool PostBalance(int client, std::optional<Money> change, UnitFailure &failure);
// 현재포인트 of a customer += change; a change beyond 32 bits is an overflow.
bool PostPoint(int client, qint64 change, UnitFailure &failure);
// 현재재고 += change; only real products (code above 0) have stock.
bool PostStock(int product, double change, UnitFailure &failure);

// Runs one statement on the main connection, quietly.
bool RunStatement(const QString &sql, const QVariantList &params, UnitFailure &failure,
                  int *rowsAffected = nullptr, QVariant *insertId = nullptr);

// Commits the unit; a failed commit is an error of the operation, a unit
// doomed by a posting owner has been told already.
bool CommitUnit(DbTransaction &unit, UnitFailure &failure);

// Runs a statement that must change exactly one row and commits the unit;
// when it changes none, noRow records what went wrong.
bool ChangeOneRow(DbTransaction &unit, const QString &sql, const QVariantList &params,
                  UnitFailure &failure, const std::function<void()> &noRow);

// Ends the unit: a failure rolls it back and is told, errorPrompt being the
// operation's MsgError text. True when nothing failed.
bool FinishUnit(DbTransaction &unit, UnitFailure &failure, const QString &errorPrompt);

// Reads the stored row of code that sql selects, inside the unit, telling
// nobody: read takes the values from the row. found is false when there is
// no such row.
bool ReadStored(const QString &sql, int code, bool &found, UnitFailure &failure,
                const std::function<void(RowReader &)> &read);

}
