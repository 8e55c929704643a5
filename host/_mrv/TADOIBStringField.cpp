/*
 * Hands the data set, name and size on to TStringField unchanged.
 */
#include "TADOIBStringField.h"

TADOIBStringField::TADOIBStringField(TDataSet* dataSet, const QString& fieldName, int size)
    : TStringField(dataSet, fieldName, size) {}
