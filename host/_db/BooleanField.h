#pragma once

#include "Field.h"

// A yes/no field; it reads as the text "Sim" or "Não" and takes those, or true/false, from text.
class TBooleanField : public TField {
    Q_OBJECT

public:
    TBooleanField(TDataSet* dataSet, const QString& fieldName);
};
