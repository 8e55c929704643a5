#include "_rtl/PackageExports.h"

namespace {
const char* const requiredPackages[] = {"_rtl", "_db", nullptr};
const char* const units[] = {"SecretScrub",  "ADOConnection",      "IBDatabase", "IBTransaction",
                             "PasswordFile", "ConnectionSettings", "DemoChain",  "DemoLog",
                             "DemoContent",  "DemoDatabase",       "DBGeral", "SqlCommand",    nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_ger", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
