#pragma once

#include "_db/StringField.h"

// A text field of a dual-engine query's data set, declared by the query's owner before the
// query opens and bound to the result's column of the same name.
class TADOIBStringField : public TStringField {
    Q_OBJECT

public:
    TADOIBStringField(TDataSet* dataSet, const QString& fieldName, int size = 20);
};
