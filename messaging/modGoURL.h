#pragma once

#include <QString>

// The maker's support home page and the remote-support page: each opened
// with the desktop's browser after a question. The addresses are per-user
// settings in section "환경설정".
void GoHomePage();
void GoRemoteSupport();

inline const QString kHomePageUrlKey = QStringLiteral("SupportHomePageURL");
inline const QString kRemoteSupportUrlKey = QStringLiteral("RemoteSupportURL");
