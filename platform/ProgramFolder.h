#pragma once

#include <QString>

// The program folder holds RPT/, DBS/, FormIni/, ExpExcel/, Image/, Doc/ and
// the installation settings. It is $NURIBIT_HOME when set, otherwise
// ~/.local/share/nuribit.
QString ProgramFolder();

// A path below the program folder; parts are joined with '/'.
QString ProgramPath(const QString &relative);
