#include "_rtl/PackageExports.h"

namespace {
const char* const requiredPackages[] = {"_rtl", nullptr};
const char* const units[] = {nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_db", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
