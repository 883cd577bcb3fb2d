#pragma once

#include "screenkit/WindowContracts.h"

class QComboBox;

// The opener side of an entry window (the main window, the reservation
// book, the purchase window): a party or product that a dialog just saved is
// kept for the cell entry that asked for it, and a new party joins the
// filter bar's party box.
class EntryWindowOpener : public IOpener, public IClientReceiver, public IProductReceiver
{
public:
    void LinkUpdateClient(CClient &record, bool bAdd) override;
    void LinkUpdateProduct(CProduct &record, bool bAdd) override;

protected:
    // The filter bar's party box.
    virtual QComboBox *partyBox() const = 0;
    // A party that was there before was saved: what the window shows of it
    // follows (nothing unless the window says).
    virtual void partyEdited(CClient &) {}
};
