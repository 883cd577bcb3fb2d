#pragma once

#include <QString>

// Where the programs and the files they ship with lie, found from the running
// program itself, never from the source or build tree's path: the programs
// (nuribit, nuribit-setup, 데이터압축) are installed together in one folder
// (<prefix>/lib/nuribit, links in <prefix>/bin), the shipped files (report
// template and postal databases, manual, pictures) below <prefix>/share/nuribit.
// A build folder keeps the same arrangement: the programs side by side and the
// shipped files staged in share/nuribit below them.

// A program installed beside the running one; empty when it is not there.
QString CompanionProgram(const QString &name);

// The folder of the shipped files (holding DBS/, Doc/, Image/); empty when
// the running program has none beside it.
QString ShippedFilesFolder();

// The same search from a given programs' folder.
QString ShippedFilesFolderOf(const QString &programsFolder);
