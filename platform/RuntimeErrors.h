#pragma once

#include <QString>

// The error a routine is handling when it reports: the engine's or our own
// number and description.
struct ErrInfo {
    long number = 0;
    QString description;
};

// The runtime errors the program reports in its boxes, with the numbers and
// texts the users and the shop's support know. Written once, here.

// An invalid procedure call or argument.
inline const ErrInfo kErrInvalidCall{5, QStringLiteral("프로시저 호출 또는 인수가 잘못되었습니다.")};
// A number too large for the value it goes into.
inline const ErrInfo kErrOverflow{6, QStringLiteral("오버플로")};
// A file or folder could not be written or deleted.
inline const ErrInfo kErrFileAccess{75, QStringLiteral("경로/파일 액세스 오류입니다.")};
// A window, control or connection the routine needs is missing.
inline const ErrInfo kErrNoObject{91, QStringLiteral("개체 변수가 설정되지 않았습니다.")};
