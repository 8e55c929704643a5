/*
 * Passes ftBoolean to TField, so the field's type is fixed at construction.
 */
#include "BooleanField.h"

TBooleanField::TBooleanField(TDataSet* dataSet, const QString& fieldName)
    : TField(dataSet, fieldName, ftBoolean) {}
