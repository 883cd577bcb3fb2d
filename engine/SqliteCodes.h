#pragma once

// The engine's primary result codes the program tells apart (the low byte
// of an extended code, as NativeCode gives it).
inline constexpr int kSqliteError = 1;
inline constexpr int kSqliteBusy = 5;
inline constexpr int kSqliteLocked = 6;
inline constexpr int kSqliteReadOnly = 8;
inline constexpr int kSqliteCorrupt = 11;
inline constexpr int kSqliteConstraint = 19;
inline constexpr int kSqliteNotADatabase = 26;
