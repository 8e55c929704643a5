#pragma once

#include <QString>

namespace Morvale {

// True when this installation works for one branch only.
bool ModuFili();
// The code of the current branch.
QString FiliProc();

} // namespace Morvale
