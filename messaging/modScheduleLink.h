#pragma once

#include <QString>

// Starts the schedule program with the shop's data folder.
void ShowSchedule(const QString &dataFolder);
