/*
 * Declares the _mrv package as constant data: a single table ties its name and versions to the
 * packages it requires and the units it holds, and the closing macro defines the package from that
 * table.
 */
#include "_rtl/PackageExports.h"

namespace {
// The null pair ends this list, as nullptr ends the units, so new entries go before it.
const TPackageRequirement requiredPackages[] = {RTL_SUITE_PACKAGE("_rtl"),
                                                RTL_SUITE_PACKAGE("_vcl"),
                                                RTL_SUITE_PACKAGE("_db"),
                                                RTL_SUITE_PACKAGE("_ger"),
                                                {nullptr, nullptr}};
const char* const units[] = {"Morvale",      "Consiste",  "Mrv_msg",    "Btnpesquisa",
                             "Dateeditplus", "Pesqlista", "Adoibquery", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_mrv",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
