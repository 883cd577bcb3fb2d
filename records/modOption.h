#pragma once

#include "platform/RuntimeErrors.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shop options in table 환경설정, shared by every workstation.

// The stored value; "" when it is Null; the default when the key is missing
// (the key is then added with it) or the table cannot be read.
QString GetOption(const QString &key, const QString &defaultValue);

// Writes one key (adding it when missing). False when it was not stored;
// the user has been told.
bool SetOption(const QString &key, const QString &value);

// The shop's details (table 사용자정보, one row): the columns in the order
// the values are given and taken.
QStringList ShopInfoColumns();
// The stored values ("" for Null); empty when there is no row. False when
// the table cannot be read (told).
bool LoadShopInfo(QStringList &values);
// Writes the values (in ShopInfoColumns order) as one write unit: the first
// row is rewritten, or the row added. False when nothing was stored; the
// failure is told with errorPrompt after the unit has ended.
bool SaveShopInfo(const QStringList &values, const QString &errorPrompt);
// True when the shop's details have been stored (there is a row); false
// also when the table cannot be read (told).
bool ShopInfoRegistered();

// The right of a window to be used (table 보안설정).
struct FormRight {
    QString form;          // 폼이름
    QString description;   // 폼설명
    int right = 0;         // 사용권한
};
// Every window's right, in the order of the descriptions. False when the
// table cannot be read (told).
bool LoadFormRights(QList<FormRight> &rights);
// Stores the rights of the windows named (letter case does not count) as
// one write unit; a window without a row yet gets one with its description.
// False when nothing was stored (told with errorPrompt).
bool SaveFormRights(const QList<FormRight> &rights, const QString &errorPrompt);
// The stored right of the window, or defaultRight when it has no row; reads
// only. nullopt when the rights could not be read (told by the recordset
// routine).
std::optional<int> StoredFormRight(const QString &name, int defaultRight);
// Registers the window on its first opening with defaultRight (0: open to
// everyone, otherwise the administrator password is asked), or brings its
// stored description up to date, and returns its stored right. nullopt when
// the rights could not be read (told by the recordset routine) or written:
// then writeError gets the engine's error, for the caller to tell.
std::optional<int> RegisteredFormRight(const QString &name, const QString &description, int defaultRight,
                                       std::optional<ErrInfo> &writeError);
