/*
 * Answers both branch questions from the host's settings, keeping no state.
 */
#include "Morvale.h"

#include "_rtl/HostSettings.h"

namespace Morvale {

bool ModuFili() {
    return THostSettings::OneBranchInstallation();
}

QString FiliProc() {
    return THostSettings::CurrentBranch();
}

} // namespace Morvale
