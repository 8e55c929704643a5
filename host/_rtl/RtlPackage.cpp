/*
 * Describes this package in a static table and hands it to RTL_DEFINE_PACKAGE. The requirement and
 * unit arrays carry no count, so each must keep its closing null entry; this package requires no
 * other.
 */
#include "PackageExports.h"

namespace {
const TPackageRequirement requiredPackages[] = {{nullptr, nullptr}};
const char* const units[] = {"Exceptions",    "HostSettings",   "PackageRegistry",
                             "PackageLoader", "ProgramFolders", "Windows1252",
                             nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_rtl",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
