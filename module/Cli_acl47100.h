#pragma once

#include <QString>

class TfrmLogCtrlAces;

// The form unit of the access-control log report: the screen's module-level state and the
// routine that opens it. The state belongs to the package, not to a screen instance, and
// outlives each screen.
namespace Cli_acl47100 {

// The screen created last; still names a closed screen until the next creation replaces it.
extern TfrmLogCtrlAces* frmLogCtrlAces;
// True while a screen is open.
extern bool boIdCriado;
// Set by every creation of the screen.
extern bool boPrimVez;
// The module choice strings of the branch, cash-register and operation filters.
extern QString stFilial;
extern QString stCaixa;
extern QString stPermissao;

// Opens the screen: a new one when none is open, else the open one shown again.
void CriaLogCtrlAces();

// The unit's load-time and unload-time steps.
void Initialization();
void Finalization();

} // namespace Cli_acl47100
