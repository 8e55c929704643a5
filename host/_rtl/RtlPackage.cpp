#include "PackageExports.h"

namespace {
const char* const requiredPackages[] = {nullptr};
const char* const units[] = {"Exceptions",    "HostSettings", "PackageRegistry",
                             "PackageLoader", "Windows1252",  nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_rtl", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
