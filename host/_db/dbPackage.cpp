/*
 * Describes the "_db" package in one constant table, with its name, versions, required package and
 * units, and hands that table to RTL_DEFINE_PACKAGE.
 */
#include "_rtl/PackageExports.h"

namespace {
const TPackageRequirement requiredPackages[] = {RTL_SUITE_PACKAGE("_rtl"), {nullptr, nullptr}};
// No count goes with this list or the one above: the null entry marks the end and has to stay
// last.
const char* const units[] = {"FieldType",  "ValueConversion", "ValueAccess",   "Param",
                             "Params",     "Field",           "StringField",   "IntegerField",
                             "FloatField", "DateTimeField",   "BooleanField",  "FieldDef",
                             "DataSet",    "DataSource",      "ClientDataSet", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion,
                                       "_db",
                                       SUITE_PACKAGE_VERSION,
                                       SUITE_PACKAGE_COMPAT_VERSION,
                                       requiredPackages,
                                       units,
                                       nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
