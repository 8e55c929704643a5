// The screen's message catalogue: the lines of msgPadrao, kept in Windows-1252 in the
// package's resource module.
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TMessages.h"
#include "_rtl/PackageRegistry.h"

void TfrmLogCtrlAces::LoadCatalogue() {
    const TLibModule* package = TPackageRegistry::Instance().Find(QStringLiteral("Pkg_acl47100"));
    msgPadrao->LoadFromFile(package ? package->ResourcePath(QStringLiteral("msgPadrao.txt"))
                                    : QStringLiteral(":/Pkg_acl47100/msgPadrao.txt"));
}
