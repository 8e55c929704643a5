/*
 * Passes the date-time type to the base, whose conversion then applies.
 */
#include "DateTimeField.h"

TDateTimeField::TDateTimeField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, fieldName, ftDateTime) {}
