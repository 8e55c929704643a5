#include "_rtl/PackageExports.h"

namespace {
const char* const requiredPackages[] = {"_rtl", nullptr};
const char* const units[] = {"EventBoundary",       "Events",      "TApplication", "TForm",
                             "TGuardedApplication", "THelpSystem", "TSaveDialog", "SuiteFonts", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_vcl", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
