/*
 * Turns QVariant values into text, integer, float, date and boolean, and orders two of them for a
 * field type. Each VariantTo function deals with null first, then branches on the type held. Texts
 * go through a parser or a word list, and what none of the branches can read ends in RaiseInvalid.
 * The booleans reuse the integer conversion and the date comparison reuses VariantToDateTime, so a
 * change in either reaches them too.
 */
#include "ValueConversion.h"

#include "_rtl/Exceptions.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");
const QString dateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// The two-argument arg() fills both places in one pass, so a quoted value that itself contains
// "%2" stays as it is. Being noreturn, it lets the callers go on as if the check had passed.
[[noreturn]] void RaiseInvalid(const QVariant& value, const char* what) {
    throw Exception(QStringLiteral("'%1' não é %2.").arg(value.toString(), QString::fromUtf8(what)));
}

QLocale BrazilianLocale() {
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    // No thousands separator is written: 1234.5 gives "1234,5". With one, "1.234,5" could not be
    // read back, since ParseFloat would turn it into "1.234.5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

bool IsTextType(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// Either decimal separator is taken, so that a text typed by the user and one written by a
// program both convert.
bool ParseFloat(const QString& text, double& result) {
    QString normalized = text.trimmed();
    // "1,5" and "1.5" both give 1.5. A point is never taken as a thousands separator: "1.234"
    // reads as 1.234, and "1.234,56" is refused.
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    result = QLocale::c().toDouble(normalized, &ok);
    return ok;
}

QDateTime ParseDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    // Each format must match the whole text, so they are tried in turn: "05/03/2024 14:30" fails
    // the first and matches the second. An invalid result may come out of the last attempt, the
    // ISO one; VariantToDateTime checks for it.
    for (const QString& format : {dateTimeFormat, QStringLiteral("dd/MM/yyyy hh:mm")}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (parsed.isValid())
            return parsed;
    }
    const QDate date = QDate::fromString(trimmed, dateFormat);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return QDateTime::fromString(trimmed, Qt::ISODate);
}

// Needs nothing but operator< of the type; two values of which neither is less count as equal.
template <typename T> int Order(const T& left, const T& right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace

bool IsNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

TFieldType FieldTypeOf(QMetaType type) {
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return ftString;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The 64-bit types are integer fields too, although VariantToInteger takes only what fits
        // an int.
        return ftInteger;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QDateTime:
        return ftDateTime;
    default:
        return ftUnknown;
    }
}

QString VariantToString(const QVariant& value) {
    if (IsNullValue(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // Midnight stands for "no time given", so the time is dropped. ParseDateTime reads such a
        // text back as midnight, which keeps the value the same both ways.
        return dateTime.time() == QTime(0, 0) ? dateTime.date().toString(dateFormat)
                                              : dateTime.toString(dateTimeFormat);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits leave out the binary remainder of a double: 0.1 + 0.2 is
        // written as "0,3".
        return BrazilianLocale().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default:
        return value.toString();
    }
}

int VariantToInteger(const QVariant& value) {
    if (IsNullValue(value))
        return 0;
    if (IsTextType(value)) {
        bool ok = false;
        // A text has to be a whole number: "12,5" raises here, while a double of 12.5 goes on to
        // the rounding below and gives 13. An empty text raises as well.
        const int result = value.toString().trimmed().toInt(&ok);
        if (!ok)
            RaiseInvalid(value, "um valor inteiro válido");
        return result;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The range is checked before the cast, which would be undefined for a number outside int. NaN
    // needs the isfinite test, because it passes both comparisons.
    if (!ok || !std::isfinite(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        RaiseInvalid(value, "um valor inteiro válido");
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(number));
}

double VariantToFloat(const QVariant& value) {
    if (IsNullValue(value))
        return 0.0;
    double result = 0.0;
    bool ok = false;
    // Dates match neither branch and leave ok false, so they are refused and not turned into a
    // number.
    if (IsTextType(value))
        ok = ParseFloat(value.toString(), result);
    else if (value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime)
        result = value.toDouble(&ok);
    if (!ok)
        RaiseInvalid(value, "um valor numérico válido");
    return result;
}

QDateTime VariantToDateTime(const QVariant& value) {
    if (IsNullValue(value))
        return QDateTime();
    // Starts out invalid, so a type that none of the branches takes, such as a number, raises
    // below.
    QDateTime result;
    if (value.typeId() == QMetaType::QDate)
        result = QDateTime(value.toDate(), QTime(0, 0));
    else if (value.typeId() == QMetaType::QDateTime)
        result = value.toDateTime();
    else if (IsTextType(value))
        result = ParseDateTime(value.toString());
    if (!result.isValid())
        RaiseInvalid(value, "uma data válida");
    return result;
}

bool VariantToBoolean(const QVariant& value) {
    if (IsNullValue(value))
        return false;
    if (!IsTextType(value))
        return VariantToInteger(value) != 0;
    const QString text = value.toString().trimmed().toLower();
    // The lists are in lower case because the text is lowered first. They must keep "sim" and
    // "não", which VariantToString writes for booleans.
    static const QStringList trueTexts = {"sim", "s", "true", "t", "verdadeiro", "1"};
    static const QStringList falseTexts = {"não", "nao", "n", "false", "f", "falso", "0"};
    if (trueTexts.contains(text))
        return true;
    if (!falseTexts.contains(text))
        RaiseInvalid(value, "um valor lógico válido");
    return false;
}

int CompareValues(const QVariant& left, const QVariant& right, TFieldType type) {
    const bool leftNull = IsNullValue(left);
    const bool rightNull = IsNullValue(right);
    if (leftNull || rightNull)
        return Order(!leftNull, !rightNull);
    switch (type) {
    case ftInteger:
        // Compared in 64 bits, since an integer field may hold 3000000000, for which
        // VariantToInteger would raise.
        return Order(left.toLongLong(), right.toLongLong());
    case ftFloat:
        return Order(left.toDouble(), right.toDouble());
    case ftBoolean:
        return Order(left.toBool(), right.toBool());
    case ftDate:
    case ftDateTime:
        // Goes through the conversion so that a QDate, a QDateTime and a date text can be compared
        // with one another; a text that is no date raises.
        return Order(VariantToDateTime(left), VariantToDateTime(right));
    default:
        return QString::compare(left.toString(), right.toString());
    }
}
