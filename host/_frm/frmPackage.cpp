/*
 * Describes the "_frm" package in one constant table and hands it to RTL_DEFINE_PACKAGE.
 */
#include "_rtl/PackageExports.h"

// The base screens of the suite: the base report screen.
namespace {
// The packages this one is built on; the pair of nulls closes the list and must stay last.
const TPackageRequirement requiredPackages[] = {
    RTL_SUITE_PACKAGE("_rtl"), RTL_SUITE_PACKAGE("_vcl"), RTL_SUITE_PACKAGE("_db"), RTL_SUITE_PACKAGE("_ger"),
    RTL_SUITE_PACKAGE("_mrv"), RTL_SUITE_PACKAGE("_qr"),  {nullptr, nullptr}};
// Ended by a null entry, as no count is passed.
const char* const units[] = {"CommandIcons", "Dadosgerrel", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_frm",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
