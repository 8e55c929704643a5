#pragma once

#include "Field.h"

// A text field; a value longer than the field's size is cut to the size.
class TStringField : public TField {
    Q_OBJECT

public:
    TStringField(TDataSet* dataSet, const QString& fieldName, int size = 20);

protected:
    QVariant Converted(const QVariant& value) const override;
};
