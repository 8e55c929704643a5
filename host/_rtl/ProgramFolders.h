#pragma once

#include <QString>
#include <QStringList>

// Where the program's own files are: beside the program, as the build leaves them
// (bin/packages, bin/help, bin/reports), and where an installation puts them, relative to the
// program's folder bin/ as the file system's hierarchy has it: the packages in
// lib/retaguarda/packages, the help files and report layouts in share/retaguarda/. Both are
// looked in, beside the program first; a folder that is not there is left out.
namespace ProgramFolders {

QStringList Packages();
QStringList Help();
// The folders that hold report layouts, one subfolder per report code.
QStringList Reports();

} // namespace ProgramFolders
