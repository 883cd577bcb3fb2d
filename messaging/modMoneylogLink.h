#pragma once

#include <QString>

// Starts the cash-book program with the shop's data folder.
void ShowMoneylog(const QString &dataFolder);
