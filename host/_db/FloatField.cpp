/*
 * Passes the float type to the base, whose conversion then applies.
 */
#include "FloatField.h"

TFloatField::TFloatField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, fieldName, ftFloat) {}
