#pragma once

// Finding a record from typed text through its picker, and adding one on
// the spot through its edit dialog. The windows come from the registry
// (WindowRegistry.h) and are spoken to through the window contracts.

#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"

#include <QString>

class QWidget;

// Searches sFind with a new picker of the given kind (iFilter, when not -1,
// goes to the picker's filter first). One match is taken without showing
// the picker; several show it modally for the user to choose; none shows
// nothing. lCount gets the number of matches; lCode and sName the chosen
// record and are left alone otherwise. True when a record was chosen; the
// caller tells the user about a false result (lCount says whether nothing
// matched or nothing was chosen). lCount is kSearchFailed when the records
// could not be read (the user has been told why): the caller neither takes
// that for "no match" nor offers to register anything. The picker is gone
// when this returns.
bool SearchDataForm(const QString &sFind, PickerKind picker, int &lCount, int &lCode, QString &sName,
                    int iFilter = -1, QWidget *parent = nullptr);

// Opens the edit dialog modally in add mode with sText as the name and the
// caller (an IOpener) as the window it calls back. The caller's
// m_lNewAddedCode and m_sNewAddedName are reset first; true when the dialog
// added a record, whose code and name the caller then finds in them.
// iKind fixes the party kind: 0 customer, 1 supplier.
bool ActionAddClient(const QString &sText, QWidget *caller, int iKind);
bool ActionAddProduct(const QString &sText, QWidget *caller);
bool ActionAddEmploye(const QString &sText, QWidget *caller);
