#pragma once

// The running-total postings of the transaction records, made inside the
// caller's write unit. Each returns false when the posting did not land; a
// refusal of the owner (CClient, CProduct) has been told by the owner, any
// other failure is kept in the unit to be told after it rolled back.

#include "records/Money.h"

#include <optional>

class WriteUnit;

namespace Ledger {

// 현재미수금 of a party += change (nothing to do for 0). A change that
// could not be worked out within the currency's range (nullopt) is an
// overflow, and so is a balance it would push past that range.
bool PostBalance(int client, std::optional<Money> change, WriteUnit &unit);
// 현재포인트 of a customer += change; a change or a sum beyond 32 bits is an
// overflow.
bool PostPoint(int client, qint64 change, WriteUnit &unit);
// The product's own stock update (CProduct::UpdateQuantity): 현재재고 +=
// change in a write unit of its own, or joined to the caller's; a product
// without stock (비재고여부) keeps none, a code of 0 or less is refused with
// the product's message. The posting below goes through it.
bool UpdateStock(int product, double change);
// 현재재고 += change; only real products (code above 0) have stock, and
// only finite changes are made.
bool PostStock(int product, double change, WriteUnit &unit);

}
