#pragma once

// The kinds of the stock ledger's rows, which tell each row's colour: the
// carried row, a purchase line (a receipt), any other line (an issue), a
// product's "[소 계]" row.
enum class StockLedgerRowKind { Carried, Purchase, Other, Subtotal };
