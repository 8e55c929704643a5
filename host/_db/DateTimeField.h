#pragma once

#include "Field.h"

// A date and time field; a date alone is taken at midnight, a text as dd/MM/yyyy [hh:mm[:ss]].
class TDateTimeField : public TField {
    Q_OBJECT

public:
    TDateTimeField(TDataSet* dataSet, const QString& fieldName);
};
