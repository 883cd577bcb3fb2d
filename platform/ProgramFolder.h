#pragma once

#include <QString>

// The program folder holds RPT/, DBS/, FormIni/, ExpExcel/, Image/, Doc/ and
// the installation settings. It is $NURIBIT_HOME when set, otherwise
// ~/.local/share/nuribit.
QString ProgramFolder();

// A path below the program folder; parts are joined with '/'.
QString ProgramPath(const QString &relative);

// The main database's file name inside the database folder.
inline const QString kMainDBFileName = QStringLiteral("dbMain.db");

// The single-copy lock of the counter program; the backup program waits for
// it and holds it while it works.
QString SingleCopyLockPath();

// The file name of the companion backup program (backup, after-service copy
// and restore), in the program folder or beside the installed program.
inline const QString kBackupProgramName = QStringLiteral("데이터압축");
