#pragma once

#include <QStringList>

class TApplication;

// The folders the host looks for packages in: the program's own (ProgramFolders), then the
// folder that the settings name.
QStringList PackageFolders();
// The folders the host looks for help files in: the program's own (ProgramFolders), then the
// folder that the settings name.
QStringList HelpFolders();

// Gives the program its names: the one its settings and files go by, and the title that its
// main window and the messages no screen owns carry.
void NameProgram(TApplication& application);

// The host program: reads its command line and does what it asks, or starts the back office.
int RunHost(int argc, char** argv);
