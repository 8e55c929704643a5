#pragma once

#include "ValueAccess.h"

#include <QDate>

// A named query parameter. Setting a value types the parameter and marks it bound; the empty
// text set as a string stays a text, which the database receives as '' and not as NULL.
class TParam : public TValueAccess {
public:
    explicit TParam(TFieldType dataType = ftUnknown, const QString& name = QString());

    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    TFieldType DataType() const { return dataType_; }
    void setDataType(TFieldType dataType) { dataType_ = dataType; }
    bool Bound() const { return bound_; }
    void setBound(bool bound) { bound_ = bound; }

    const QVariant& Value() const { return value_; }
    // Types a parameter of unknown type from the value it receives.
    void setValue(const QVariant& value);
    // Makes the value null; type and bound state stay.
    void Clear();

    QDate AsDate() const;
    void setAsDate(const QDate& date);

protected:
    QVariant HeldValue() const override { return value_; }
    void HoldValue(TFieldType dataType, const QVariant& value) override;

private:
    QString name_;
    TFieldType dataType_;
    QVariant value_;
    bool bound_ = false;
};
