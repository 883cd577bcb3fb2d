#pragma once

#include <QString>

// The program title; also the settings application name.
inline const QString kAppTitle = QStringLiteral("누리빗");

// The title in use, the default title of every box; set at start-up.
inline QString g_sAppTitle;
