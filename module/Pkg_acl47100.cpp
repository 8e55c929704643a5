#include "Cli_acl47100.h"

#include "_rtl/PackageExports.h"

namespace {
const char* const requiredPackages[] = {"_mrv", "_rtl", "_qr",  "_lib", "_ger",
                                        "_frm", "_db",  "_vcl", nullptr};
const char* const units[] = {"Cli_acl47100", nullptr};
const TPackageScreen screens[] = {{"Relatórios", "Log Controle de Acesso", "IniProc"},
                                  {nullptr, nullptr, nullptr}};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "Pkg_acl47100", requiredPackages, units, screens};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo,
                   TUnitEntry{"Cli_acl47100", &Cli_acl47100::Initialization, &Cli_acl47100::Finalization})

// Opens the access-control log screen.
RTL_PACKAGE_EXPORT void IniProc() {
    Cli_acl47100::CriaLogCtrlAces();
}
