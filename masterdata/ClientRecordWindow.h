#pragma once

#include <QString>

// What the customer list and the customer picker share about customers:
// the noun of their texts and the delete.
namespace ClientRecordWindow {
inline const QString kNoun = QStringLiteral("고객");
// Deletes the customer through CClient (which tells the user why it could not).
bool Delete(int code);
}
