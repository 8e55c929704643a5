#include "_rtl/PackageExports.h"

// Required by the modules of the suite; nothing of it is called yet.
namespace {
const TPackageRequirement requiredPackages[] = {RTL_SUITE_PACKAGE("_rtl"), {nullptr, nullptr}};
const char* const units[] = {nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_lib",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
