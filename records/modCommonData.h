#pragma once

#include <QString>

// Look-ups that several windows share.

// The shop name of 사용자정보, or "로벨Soft" when none is stored.
QString GetShopName();
