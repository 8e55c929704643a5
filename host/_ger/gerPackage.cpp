/*
 * Fills the constant table that RTL_DEFINE_PACKAGE receives for this package: its name and
 * versions, the packages it requires and the names of its units.
 */
#include "_rtl/PackageExports.h"

namespace {
// No count goes into the table, so the null pair must stay last; a new requirement goes before it.
const TPackageRequirement requiredPackages[] = {
    RTL_SUITE_PACKAGE("_rtl"), RTL_SUITE_PACKAGE("_db"), {nullptr, nullptr}};
const char* const units[] = {"SecretScrub",  "ADOConnection",      "IBDatabase", "IBTransaction",
                             "PasswordFile", "ConnectionSettings", "DemoChain",  "DemoScript",
                             "DemoContent",  "DemoDatabase",       "DBGeral",    "SqlCommand",
                             nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_ger",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
