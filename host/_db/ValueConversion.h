#pragma once

#include "FieldType.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

// Conversions shared by fields and query parameters. Texts follow the Brazilian conventions
// (dates as dd/MM/yyyy, decimal comma); a value that cannot be converted raises an Exception
// that quotes it, and a null value converts to the type's empty value.

bool IsNullValue(const QVariant& value);
TFieldType FieldTypeOf(QMetaType type);

QString VariantToString(const QVariant& value);
int VariantToInteger(const QVariant& value);
double VariantToFloat(const QVariant& value);
QDateTime VariantToDateTime(const QVariant& value);
bool VariantToBoolean(const QVariant& value);

// Orders two values of a field of the given type: nulls first, numbers as numbers, dates as
// dates and anything else as text. Negative, zero or positive like QString::compare.
int CompareValues(const QVariant& left, const QVariant& right, TFieldType type);
