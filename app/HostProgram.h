#pragma once

#include <QStringList>

// The folders the host looks for packages in: the program's own (ProgramFolders), then the
// folder that the settings name.
QStringList PackageFolders();
// The folders the host looks for help files in: the program's own (ProgramFolders), then the
// folder that the settings name.
QStringList HelpFolders();

// The host program: reads its command line and does what it asks, or starts the back office.
int RunHost(int argc, char** argv);
