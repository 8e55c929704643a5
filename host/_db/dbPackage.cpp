#include "_rtl/PackageExports.h"

namespace {
const char* const requiredPackages[] = {"_rtl", nullptr};
const char* const units[] = {"FieldType",  "ValueConversion", "ValueAccess",   "Param",
                             "Params",     "Field",           "StringField",   "IntegerField",
                             "FloatField", "DateTimeField",   "BooleanField",  "FieldDef",
                             "DataSet",    "DataSource",      "ClientDataSet", nullptr};
const TPackageInfoTable packageInfo = {PackageInfoVersion, "_db", requiredPackages, units, nullptr};
} // namespace

RTL_DEFINE_PACKAGE(packageInfo)
