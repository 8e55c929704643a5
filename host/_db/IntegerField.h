#pragma once

#include "Field.h"

// A whole-number field; a text is taken as the number it spells.
class TIntegerField : public TField {
    Q_OBJECT

public:
    TIntegerField(TDataSet* dataSet, const QString& fieldName);
};
