/*
 * Typed reading and writing over two virtual steps: getters convert what HeldValue returns, and
 * setters pass a value with its type to HoldValue. A field ignores that type and converts to its
 * own, while a parameter adopts it.
 */
#include "ValueAccess.h"

#include "ValueConversion.h"

TValueAccess::~TValueAccess() = default;

QString TValueAccess::AsString() const {
    return VariantToString(HeldValue());
}

// A null QString would reach the database as NULL.
void TValueAccess::setAsString(const QString& text) {
    // The literal gives an empty but non-null text, so a parameter set this way does not read as
    // cleared.
    HoldValue(ftString, text.isNull() ? QStringLiteral("") : text);
}

int TValueAccess::AsInteger() const {
    return VariantToInteger(HeldValue());
}

void TValueAccess::setAsInteger(int value) {
    HoldValue(ftInteger, value);
}

double TValueAccess::AsFloat() const {
    return VariantToFloat(HeldValue());
}

void TValueAccess::setAsFloat(double value) {
    HoldValue(ftFloat, value);
}

bool TValueAccess::AsBoolean() const {
    return VariantToBoolean(HeldValue());
}

void TValueAccess::setAsBoolean(bool value) {
    HoldValue(ftBoolean, value);
}

QDateTime TValueAccess::AsDateTime() const {
    return VariantToDateTime(HeldValue());
}

void TValueAccess::setAsDateTime(const QDateTime& value) {
    HoldValue(ftDateTime, value);
}

bool TValueAccess::IsNull() const {
    return IsNullValue(HeldValue());
}
