#pragma once

// What the package unload test asks of the host side that it keeps out of its own process
// image: the application object, the MDI frame and the package loader live in this library,
// so that once it is closed no package is held by anything but the loader.
extern "C" {

// Creates the application object with a shown MDI frame and a loader over `packagesFolder`.
// A QApplication must exist.
void ProbeStart(const char* packagesFolder);
// Closes every screen as the user would, then unloads every package and ends the host.
void ProbeStop();

// Loads and unloads a package through the loader; false, with the reason in ProbeError(),
// when the loader refuses.
bool ProbeLoad(const char* package);
bool ProbeUnload(const char* package);
const char* ProbeError();

// Calls the module's exported IniProc.
void ProbeIniProc();
// On the open screen: the operation filter's list choice, then its lookup, in which the
// first operation is checked and OK pressed; gives what the lookup wrote into the module's
// choice, or "(no lookup)" when none opened.
const char* ProbePickFirstOperation();
// Closes every open screen as the user would and waits until the screens are destroyed.
bool ProbeCloseScreens();

// The module's exported variables, read by their names qualified by the form unit, as one
// line of text: "frmLogCtrlAces=<null|set> boIdCriado=<0|1> boPrimVez=<0|1> stFilial='..'
// stCaixa='..' stPermissao='..'".
const char* ProbeModuleState();

// The names of the packages the run-time library has registered, comma separated.
const char* ProbeRegisteredPackages();
}
