#pragma once

#include "Field.h"

// A floating-point number field; a text may use either the comma or the point as decimal mark.
class TFloatField : public TField {
    Q_OBJECT

public:
    TFloatField(TDataSet* dataSet, const QString& fieldName);
};
