#include "_rtl/PackageExports.h"

// The report package: the runner of the report screens and the layouts it reads.
namespace {
const char* const requiredPackages[] = {"_rtl", "_vcl", "_db", "_ger", nullptr};
const char* const units[] = {
    "Qrddlgs",         "ReportLayout",      "ReportLayoutReader", "ReportValueText",      "ReportRows",
    "ReportCsvWriter", "ReportPagePainter", "ReportFile",         "ReportDesignerDialog", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_qr", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
