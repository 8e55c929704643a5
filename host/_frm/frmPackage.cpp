#include "_rtl/PackageExports.h"

// The base screens of the suite: the base report screen.
namespace {
const char* const requiredPackages[] = {"_rtl", "_vcl", "_db", "_ger", "_mrv", "_qr", nullptr};
const char* const units[] = {"CommandIcons", "Dadosgerrel", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_frm", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
