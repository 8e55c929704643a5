/*
 * Describes the _vcl package in one constant table, made of its name, versions, required packages
 * and units, and hands that table to RTL_DEFINE_PACKAGE.
 */
#include "_rtl/PackageExports.h"

namespace {
const TPackageRequirement requiredPackages[] = {RTL_SUITE_PACKAGE("_rtl"), {nullptr, nullptr}};
// The table carries no count for this list: nullptr marks its end and must stay last.
const char* const units[] = {"EventBoundary",       "Events",         "TApplication", "TForm",
                             "TGuardedApplication", "THelpSystem",    "TSaveDialog",  "SuiteFonts",
                             "SuiteLanguage",       "BoldBitmapFace", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_vcl",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
