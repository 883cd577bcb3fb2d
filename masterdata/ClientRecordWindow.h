#pragma once

#include <QString>

class QDialog;
class QWidget;

// What the customer list and the customer picker share about customers:
// the noun of their texts, the dialog they edit with, and the delete.
namespace ClientRecordWindow {
inline const QString kNoun = QStringLiteral("고객");
QDialog *CreateDialog(QWidget *parent);
// Deletes the customer through CClient (which tells the user why it could not).
bool Delete(int code);
}
