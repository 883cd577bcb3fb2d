#pragma once

// Combo boxes of coded records. Two forms:
//  - "code name": the item text is the code as at least two digits, a blank
//    and the name ("05 홍길동"); customers, suppliers, staff and products.
//    The code is read back from the text.
//  - item data: the item text is the name and the code is the item's data
//    (Qt::UserRole, 32-bit); sale categories and customer levels.
// A code of -1 means that no record is chosen.

#include "screenkit/WindowRegistry.h"

#include <QString>
#include <QVariantList>
#include <functional>

class QComboBox;
class QListWidget;

// The "code name" text of a record.
QString CodeNameText(int code, const QString &name);

// Fill from a query on the main connection whose first column is the code
// and second the name, in the query's order. Values of the query go in
// params. Rows that cannot be read whole - the query not opened, or rows
// that stop coming part-way - leave the box as it was (its items and its
// typed text); the read has told the user, once. A code that does not fit
// stops the filling: that is reported and the box keeps what was added.
void FillCommon(const QString &sql, QComboBox *cmb, bool bBlankFirst, const QVariantList &params = {});
void FillCommon(const QString &sql, QListWidget *lst, bool bBlankFirst, const QVariantList &params = {});
// The item-data form; the blank first item has item data 0.
void FillCommon2(const QString &sql, QComboBox *cmb, bool bBlankFirst, const QVariantList &params = {});
void FillCommon2(const QString &sql, QListWidget *lst, bool bBlankFirst, const QVariantList &params = {});

// Party kind and staff kind -1 list every kind.
void FillClient(QComboBox *cmb, int iKind = -1, bool bBlankFirst = false);
void FillEmploye(QComboBox *cmb, int iKind = -1, bool bBlankFirst = false);
// Never lists the built-in product 0.
void FillProduct(QComboBox *cmb, bool bBlankFirst = false);
// Selects the list position iSelect when the list is long enough.
void FillSaleType(QComboBox *cmb, int iSelect, bool bBlankFirst = false);
void FillSaleType(QListWidget *lst, int iSelect, bool bBlankFirst = false);
void FillClientLevel(QComboBox *cmb, bool bBlankFirst = false);
void FillClientLevel(QListWidget *lst, bool bBlankFirst = false);

// The code of a "code name" text: -1 for a blank text, 0 for a text without
// a code before its first blank.
int GetCmbCode(const QComboBox *cmb);
// The name part of a "code name" text; the whole text when it has no blank.
QString GetCmbName(const QComboBox *cmb);
// List position of the first item whose data equals value (-1 when none);
// selected when bSelect is set.
int CmbFindItemData(QComboBox *cmb, int value, bool bSelect);
// The data of the selected item; defaultValue when no item is selected.
int CmbGetItemData(const QComboBox *cmb, int defaultValue = -1);

// A record's "code name" text: a code (digits) and a blank before the name.
bool IsCodeNameText(const QString &text);
// A search word: a text that is not blank and not a record's "code name"
// text, whether or not it holds a blank (a full name, "Park Jisoo", is
// looked up as it stands). The look-ups below resolve such a word.
bool IsSearchWord(const QString &text);

// What a filter box holds as a list is about to load with it.
enum class PendingText {
    Ready,      // nothing typed to look up, or the word now names its record
    NotFound,   // the word named nothing or could not be read (the user was told)
    LeftTyped,  // the picker was closed without a choice
};
// Before a list loads with a "code name" box as its filter: a search word
// typed into the box and not yet looked up (the box was not left, Enter not
// pressed) is looked up now through lookUp, as leaving the box looks it up,
// so that the load reads the record the box is about to show, never the
// bare word. lookUp is the box's own look-up (false: nothing found, told).
// Unless Ready nothing is to load, and the list and its box must still
// agree: the box gets back the filter its list was last loaded with
// (CmbFilterLoaded; empty, every record, before any), with the cursor in
// it and its text selected for the next word.
PendingText CmbResolvePending(QComboBox *cmb, const std::function<bool()> &lookUp);
// The list filtered by the box has just been loaded with what it shows:
// the filter a refused word gives way to.
void CmbFilterLoaded(QComboBox *cmb);
// A filter the box holds was refused before any load (told by the caller):
// the box shows again the filter its list holds, the cursor in it.
void CmbFilterRefused(QComboBox *cmb);

// Resolves the text typed into a "code name" combo through a picker:
// a search word is looked up, a blank or "code name" text opens
// the picker on every record when bBrowse is set. A chosen record replaces
// the text. False only when a search word matched nothing (the user has
// been told); the caller then keeps the focus in the box.
bool CmbSearchData(QComboBox *cmb, PickerKind picker, const QString &sKind, bool bBrowse, int iFilter);
// iFilter: 0 customers, 1 suppliers, -1 every party.
bool CmbSearchClient(QComboBox *cmb, bool bBrowse, int iFilter);
bool CmbSearchEmploye(QComboBox *cmb, bool bBrowse);
bool CmbSearchProduct(QComboBox *cmb, bool bBrowse);
