/*
 * Registers the package: constant tables and the unit's two lifecycle routines go to one macro,
 * and IniProc opens the screen.
 */
#include "Cli_acl47100.h"

#include "_rtl/PackageExports.h"

namespace {
// No counts are passed with the three lists; each ends in a null entry, so additions go before it.
const TPackageRequirement requiredPackages[] = {
    RTL_SUITE_PACKAGE("_mrv"), RTL_SUITE_PACKAGE("_rtl"), RTL_SUITE_PACKAGE("_qr"),
    RTL_SUITE_PACKAGE("_lib"), RTL_SUITE_PACKAGE("_ger"), RTL_SUITE_PACKAGE("_frm"),
    RTL_SUITE_PACKAGE("_db"),  RTL_SUITE_PACKAGE("_vcl"), {nullptr, nullptr}};
const char* const units[] = {"Cli_acl47100", nullptr};
// The third text spells the name of the function exported below.
const TPackageScreen screens[] = {{"Relatórios", "Log Controle de Acesso", "IniProc"},
                                  {nullptr, nullptr, nullptr}};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "Pkg_acl47100", ACL47100_VERSION, ACL47100_VERSION,
                                       requiredPackages,   units,          screens};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo,
                   TUnitEntry{"Cli_acl47100", &Cli_acl47100::Initialization, &Cli_acl47100::Finalization})

// Opens the access-control log screen.
RTL_PACKAGE_EXPORT void IniProc() {
    Cli_acl47100::CriaLogCtrlAces();
}
