/*
 * Passes the integer type to the base, whose conversion then applies.
 */
#include "IntegerField.h"

TIntegerField::TIntegerField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, fieldName, ftInteger) {}
