// Texts go into the shared log as copies: a literal would point into a library that is
// unloaded before the log is read.
// One source for the small packages that the loader's tests load. What each one requires,
// offers and leaves out comes from the compile definitions of its target.
#include "TestTrace.h"

#include "_rtl/PackageExports.h"

#define STRINGIFY_(x) #x
#define STRINGIFY(x) STRINGIFY_(x)

namespace {
const TPackageRequirement requiredPackages[] = {TEST_PACKAGE_REQUIRES{nullptr, nullptr}};
const char* const units[] = {STRINGIFY(TEST_PACKAGE_NAME) "Unit", nullptr};
const TPackageScreen screens[] = {
#ifdef TEST_PACKAGE_SCREEN
    {"Relatórios", "Tela de " STRINGIFY(TEST_PACKAGE_NAME), "IniProc"},
#endif
    {nullptr, nullptr, nullptr}};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       STRINGIFY(TEST_PACKAGE_NAME),
                                       TEST_PACKAGE_VERSION,
                                       TEST_PACKAGE_COMPAT,
                                       requiredPackages,
                                       units,
                                       screens};

void unitInitialization() {
    TestTrace::Log().append(QString::fromUtf8("init " STRINGIFY(TEST_PACKAGE_NAME)));
}
[[maybe_unused]] void unitFinalization() {
    TestTrace::Log().append(QString::fromUtf8("final " STRINGIFY(TEST_PACKAGE_NAME)));
}
const TPackageEntryPoint packageEntryPoint(&packageInfo);
} // namespace

RTL_PACKAGE_EXPORT const TPackageInfoTable* GetPackageInfoTable() {
    return &packageInfo;
}
RTL_PACKAGE_EXPORT void Initialize() {
    unitInitialization();
}
#ifndef TEST_PACKAGE_NO_FINALIZE
RTL_PACKAGE_EXPORT void Finalize() {
    unitFinalization();
}
#endif
#ifdef TEST_PACKAGE_SCREEN
RTL_PACKAGE_EXPORT void IniProc() {
    TestTrace::Log().append(QString::fromUtf8("IniProc " STRINGIFY(TEST_PACKAGE_NAME)));
}
#endif
