#include "_rtl/PackageExports.h"

// The report package: its runner and layouts come with the report screen.
namespace {
const char* const requiredPackages[] = {"_rtl", nullptr};
const char* const units[] = {nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_qr", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
