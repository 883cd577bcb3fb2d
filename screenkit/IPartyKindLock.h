#pragma once

// The customer dialog's kind options can be locked, so that a party added
// on the spot keeps the kind its caller needs (a supplier from the purchase
// window, a customer from the sales grid). A list window presets the kind
// and leaves it changeable, so locking is a call of its own.
class IPartyKindLock
{
public:
    virtual ~IPartyKindLock() = default;
    virtual void setPartyKindLocked(bool locked) = 0;
};
