#pragma once

#include "records/writeunit/WriteUnit.h"

// The writes of one user action on sale or purchase lines - a product with
// the quantity, price, amount and points it brings, the further lines of a
// multi-select pick, a quantity with its amount and points - as one write
// unit: every CSale::Save and CSale::EditCol (and CPurchase write) made
// while the batch is open joins it, and all of them land with one commit or
// none does.
class SaleEditBatch
{
public:
    SaleEditBatch();
    // Commits; false when anything in it failed (the user has been told)
    // and nothing was written.
    bool finish();

private:
    WriteUnit m_unit;
};
