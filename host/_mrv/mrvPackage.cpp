#include "_rtl/PackageExports.h"

namespace {
const char* const requiredPackages[] = {"_rtl", "_vcl", "_db", "_ger", nullptr};
const char* const units[] = {"Morvale",      "Consiste",  "Mrv_msg",    "Btnpesquisa",
                             "Dateeditplus", "Pesqlista", "Adoibquery", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_mrv", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
