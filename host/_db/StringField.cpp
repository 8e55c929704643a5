/*
 * Converts through the base, then cuts the text: with size 3, "abcd" becomes "abc"; size 0 keeps
 * it whole.
 */
#include "StringField.h"

TStringField::TStringField(TDataSet* dataSet, const QString& fieldName, int size)
    : TField(dataSet, fieldName, ftString, size) {}

QVariant TStringField::Converted(const QVariant& value) const {
    const QString text = TField::Converted(value).toString();
    return Size() > 0 ? text.left(Size()) : text;
}
