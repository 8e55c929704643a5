#include "_rtl/PackageExports.h"

// The base screens of the suite: the base report screen comes with the report runner.
namespace {
const char* const requiredPackages[] = {"_rtl", nullptr};
const char* const units[] = {nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_frm", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
