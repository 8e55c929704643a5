/*
 * Describes this package in one constant table, with its name, versions, required packages and
 * units, and hands that table to RTL_DEFINE_PACKAGE.
 */
#include "_rtl/PackageExports.h"

// The report package: the runner of the report screens and the layouts it reads.
namespace {
// The pair of nulls marks the end of the list, as no count goes with it; new requirements belong
// before it.
const TPackageRequirement requiredPackages[] = {RTL_SUITE_PACKAGE("_rtl"),
                                                RTL_SUITE_PACKAGE("_vcl"),
                                                RTL_SUITE_PACKAGE("_db"),
                                                RTL_SUITE_PACKAGE("_ger"),
                                                {nullptr, nullptr}};
const char* const units[] = {
    "Qrddlgs",         "ReportLayout",      "ReportLayoutReader", "ReportValueText",      "ReportRows",
    "ReportCsvWriter", "ReportPagePainter", "ReportFile",         "ReportDesignerDialog", nullptr};
// Filled by position, so the order must match the fields of TPackageInfoTable. It points to the
// two arrays above.
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_qr",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
