#pragma once

#include "FieldType.h"

#include <QString>

class TDataSet;
class TField;

// A column of a result as a data set receives it, before any field is made for it.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
};

// The field of the kind that fits the column, appended to the data set's fields.
TField* CreateField(TDataSet* dataSet, const TFieldDef& def);
