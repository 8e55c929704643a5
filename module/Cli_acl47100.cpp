/*
 * Keeps the filter choices in module variables that the report's checks, parameter binding and
 * heading read.
 */
#include "Cli_acl47100.h"

#include "screen/TfrmLogCtrlAces.h"

#include "_vcl/TApplication.h"

namespace Cli_acl47100 {

TfrmLogCtrlAces* frmLogCtrlAces = nullptr;
bool boIdCriado = false;
bool boPrimVez = false;
QString stFilial;
QString stCaixa;
QString stPermissao;

void CriaLogCtrlAces() {
    // The default cursor comes back whatever fails.
    TBusyCursor busy;
    if (!boIdCriado) {
        frmLogCtrlAces = Application->CreateForm<TfrmLogCtrlAces>();
        // Reached only when CreateForm returns: if it throws, the flag stays false and the next
        // call tries again.
        boIdCriado = true;
    }
    frmLogCtrlAces->Show();
}

void Initialization() {
    boIdCriado = false;
}

void Finalization() {
    stPermissao.clear();
    stCaixa.clear();
    stFilial.clear();
}

} // namespace Cli_acl47100
