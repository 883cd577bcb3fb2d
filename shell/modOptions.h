#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

// Per-user settings under the program title, section "환경설정" unless given.
QString GetAppSetting(const QString &key, const QString &defaultValue = QString(),
                      const QString &section = QStringLiteral("환경설정"));
bool SaveAppSetting(const QString &key, const QString &value,
                    const QString &section = QStringLiteral("환경설정"));

// Loads the shop options the counter needs all the time into the
// program-wide values. False (after its box) when a stored number does not
// fit its value.
bool ReadOptions();

// Sets and stores the database folder and the main database file in it.
void SetDBPath(const QString &folder);

// True when barcode input is switched on ("Registration"/"BarcodeUse" = "1").
bool IsBarcodeUse();
