#pragma once

#include "screenkit/modMsgBox.h"

// The runtime errors that the screen routines report in the unexpected-error
// box, with the numbers and texts the users and the shop's support know.

// A number too large for the value it goes into.
inline const ErrInfo kErrOverflow{6, QStringLiteral("오버플로")};
// A file or folder could not be written or deleted.
inline const ErrInfo kErrFileAccess{75, QStringLiteral("경로/파일 액세스 오류입니다.")};
// A window or control the routine needs is missing.
inline const ErrInfo kErrNoObject{91, QStringLiteral("개체 변수가 설정되지 않았습니다.")};
