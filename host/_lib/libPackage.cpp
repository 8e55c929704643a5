#include "_rtl/PackageExports.h"

// Required by the modules of the suite; nothing of it is called yet.
namespace {
const char* const requiredPackages[] = {"_rtl", nullptr};
const char* const units[] = {nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_lib", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
