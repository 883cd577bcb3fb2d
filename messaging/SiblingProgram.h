#pragma once

#include <QString>

// A sibling program of the same maker (messaging, schedule, cash book): its
// file and the settings application under which it records its install
// folder ("AppPath").
struct SiblingProgram {
    QString file;        // program file name
    QString appName;     // settings application of its install folder
    QString section;     // settings section of "AppPath"
};

// Where to look for the program: the program folder when it holds the
// file, otherwise the stored "AppPath" (empty when none is stored).
QString SiblingProgramFolder(const SiblingProgram &program);

// The program file inside a folder.
QString SiblingProgramPath(const QString &folder, const SiblingProgram &program);
