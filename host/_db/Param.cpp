/*
 * Stores a parameter's value with its type and bound flag, which HoldValue sets together; Clear
 * resets the value alone.
 */
#include "Param.h"

#include "ValueConversion.h"

TParam::TParam(TFieldType dataType, const QString& name)
    : name_(name)
    , dataType_(dataType) {}

void TParam::HoldValue(TFieldType dataType, const QVariant& value) {
    dataType_ = dataType;
    value_ = value;
    bound_ = true;
}

void TParam::setValue(const QVariant& value) {
    // A type already set is kept, and the value is stored unconverted.
    HoldValue(dataType_ == ftUnknown ? FieldTypeOf(value.metaType()) : dataType_, value);
}

void TParam::Clear() {
    value_ = QVariant();
}

QDate TParam::AsDate() const {
    return AsDateTime().date();
}

void TParam::setAsDate(const QDate& date) {
    HoldValue(ftDate, date);
}
