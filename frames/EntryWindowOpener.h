#pragma once

#include "screenkit/WindowContracts.h"

class QComboBox;

// The opener side of an entry window (the reservation book, the purchase
// window): a party or product that the quick add just saved is kept for the
// cell entry that asked for it, and a new party joins the filter bar's
// party box.
class EntryWindowOpener : public IOpener, public IClientReceiver, public IProductReceiver
{
public:
    void LinkUpdateClient(CClient &record, bool bAdd) override;
    void LinkUpdateProduct(CProduct &record, bool bAdd) override;

protected:
    // The filter bar's party box.
    virtual QComboBox *partyBox() const = 0;
};
