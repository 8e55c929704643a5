/*
 * Turns a query's value into report text through Format, or into a typed spreadsheet cell through
 * Cell, with the column's format choosing the path in both. Dates of either path pass through
 * StampOf, which yields an invalid stamp for what it cannot read; the callers then fall back to
 * the value's own text instead of failing. Null values are sorted out at the public entry points,
 * so the helpers below don't test for them. The only shared state is a pair of constant locales.
 */
#include "ReportValueText.h"

#include <QDateTime>
#include <QLocale>

namespace ReportValueText {
namespace {

const QLocale& Brazilian(TNumberStyle style) {
    // Both locales are built once, on first use, and then handed out by reference, so formatting a
    // long report constructs no locale per value.
    static const QLocale grouped(QLocale::Portuguese, QLocale::Brazil);
    static const QLocale plain = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return style == TNumberStyle::Plain ? plain : grouped;
}

// A date and, for a time stamp, its time of day, as they are written: no time zone is applied.
struct TStamp {
    QDate date;
    QTime time;
    bool IsValid() const { return date.isValid() && time.isValid(); }
};

// ISO text as the engines write it, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss[.zzz]", read piece by
// piece: reading it as a QDateTime costs time-zone work on every row of a long report.
// The number written in text[from, from + width) when every character there is a digit.
bool ReadDigits(QStringView text, qsizetype from, qsizetype width, int& value) {
    value = 0;
    for (qsizetype i = from; i < from + width; ++i) {
        const char16_t digit = text[i].unicode();
        if (digit < u'0' || digit > u'9')
            return false;
        value = value * 10 + (digit - u'0');
    }
    return true;
}

// The exact forms "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" (or with "T"), the ones that fill a
// log table, read without the calendar's parsing; anything else is left to it.
bool ReadPlainStamp(QStringView text, TStamp& stamp) {
    const bool withTime = text.size() == 19;
    // The length is settled before any character is indexed, and this keeps every fixed position
    // below in range.
    if ((text.size() != 10 && !withTime) || text[4] != u'-' || text[7] != u'-')
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day))
        return false;
    if (withTime && ((text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':' ||
                     !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
                     !ReadDigits(text, 17, 2, second)))
        return false;
    // Digits alone do not make a date: "2024-02-30" gets this far and is turned down here. Without
    // a time part the three zeros stand for midnight.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return false;
    stamp = {QDate(year, month, day), QTime(hour, minute, second)};
    return true;
}

TStamp StampOfText(QStringView text) {
    if (TStamp plain; ReadPlainStamp(text, plain))
        return plain;
    text = text.trimmed();
    // A date alone counts as midnight, so the stamp is valid as soon as its date is.
    TStamp stamp{QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0)};
    // Character 10 is the separator and the time starts at 11, so "2024-03-01 14:05:00.250" is
    // read in two pieces. Any other separator invalidates the time and leaves the text to the
    // QDateTime attempt below.
    if (text.size() > 10) {
        if (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T'))
            stamp.time = QTime::fromString(text.mid(11), Qt::ISODate);
        else
            stamp.time = QTime();
    }
    if (stamp.IsValid())
        return stamp;
    // Last attempt, for ISO forms that the two pieces do not cover. The date and time are taken as
    // written, not converted to local time; text that is no date gives an invalid stamp.
    const QDateTime zoned = QDateTime::fromString(text.toString(), Qt::ISODate);
    return {zoned.date(), zoned.time()};
}

TStamp StampOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return {value.toDateTime().date(), value.toDateTime().time()};
    case QMetaType::QDate:
        return {value.toDate(), QTime(0, 0)};
    case QMetaType::QString:
        return StampOfText(value.toString());
    default:
        return {};
    }
}

QString NumberText(const QVariant& value, int decimals, TNumberStyle style) {
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // Text is converted too, with a point as its decimal sign: "1234.5" with two decimals becomes
    // "1.234,50" grouped or "1234,50" plain. What does not convert keeps its own text.
    return isNumber ? Brazilian(style).toString(number, 'f', decimals) : value.toString();
}

// Fills the field from its right end, padding with zeros, and moves the caller's pointer past it:
// 7 in width 2 gives "07". Digits beyond the width are lost, so the value has to fit.
void PutDigits(QChar*& out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    out += width;
}

// dd/MM/yyyy, and HH:mm:ss after it; put together by hand, as the calendar's own formatting
// is the costliest part of writing a row.
QString DateText(const QVariant& value, bool withTime) {
    const TStamp stamp = StampOf(value);
    if (!stamp.IsValid())
        return value.toString();
    const int year = stamp.date.year();
    // The fixed layout has room for a four-digit year only; other years take the slower general
    // formatting.
    if (year < 0 || year > 9999)
        return withTime ? QLocale::c().toString(QDateTime(stamp.date, stamp.time),
                                                QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                        : QLocale::c().toString(stamp.date, QStringLiteral("dd/MM/yyyy"));
    // The buffer starts uninitialized, so the writes below must cover it exactly: 10 characters
    // for the date, then 1 + 8 for the space and the time.
    QString text(withTime ? 19 : 10, Qt::Uninitialized);
    QChar* out = text.data();
    PutDigits(out, stamp.date.day(), 2);
    *out++ = u'/';
    PutDigits(out, stamp.date.month(), 2);
    *out++ = u'/';
    PutDigits(out, year, 4);
    if (withTime) {
        *out++ = u' ';
        PutDigits(out, stamp.time.hour(), 2);
        *out++ = u':';
        PutDigits(out, stamp.time.minute(), 2);
        *out++ = u':';
        PutDigits(out, stamp.time.second(), 2);
    }
    return text;
}

QString AutomaticText(const QVariant& value, TNumberStyle style) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateText(value, false);
    case QMetaType::QDateTime:
        return DateText(value, true);
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses as many decimals as the value needs to be read back unchanged, so 0.5 gives "0,5"
        // without padding zeros.
        return Brazilian(style).toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

} // namespace

QString Format(const TReportColumn& column, const QVariant& value, TNumberStyle style) {
    if (value.isNull())
        return QString();
    switch (column.format) {
    case TColumnFormat::Text:
        return value.toString();
    case TColumnFormat::Date:
        return DateText(value, false);
    case TColumnFormat::DateTime:
        return DateText(value, true);
    case TColumnFormat::Number:
        return NumberText(value, column.decimals, style);
    case TColumnFormat::Automatic:
        break;
    }
    return AutomaticText(value, style);
}

QString Automatic(const QVariant& value) {
    return value.isNull() ? QString() : AutomaticText(value, TNumberStyle::Grouped);
}

QString CountText(int count) {
    return Brazilian(TNumberStyle::Grouped).toString(count);
}

namespace {
// Goes by the stored type, not by whether the value would convert: in an automatic column the text
// "0001" stays a text and keeps its zeros.
bool IsNumberType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

TCell TextCell(const TReportColumn& column, const QVariant& value) {
    TCell cell;
    cell.kind = TCell::TKind::Text;
    cell.text = Format(column, value, TNumberStyle::Plain);
    return cell;
}

TCell NumberCell(double number) {
    TCell cell;
    cell.kind = TCell::TKind::Number;
    cell.number = number;
    return cell;
}

// Serves date and time stamp columns alike; a value that cannot be read as a stamp becomes a text
// cell, so nothing is dropped.
TCell StampCell(const TReportColumn& column, const QVariant& value, bool withTime) {
    const TStamp stamp = StampOf(value);
    if (!stamp.IsValid())
        return TextCell(column, value);
    TCell cell;
    cell.kind = withTime ? TCell::TKind::DateTime : TCell::TKind::Date;
    cell.date = stamp.date;
    // A date cell gets midnight even when the value had a time, so 14:05 does not linger unseen
    // behind the date.
    cell.time = withTime ? stamp.time : QTime(0, 0);
    return cell;
}
} // namespace

TCell Cell(const TReportColumn& column, const QVariant& value) {
    // The default cell is of kind Empty, which keeps a null apart from an empty text.
    if (value.isNull())
        return {};
    switch (column.format) {
    case TColumnFormat::Date:
        return StampCell(column, value, false);
    case TColumnFormat::DateTime:
        return StampCell(column, value, true);
    case TColumnFormat::Number: {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        // Here numeric text does become a number, "0012" turning into 12, because the column
        // itself asks for one. The column's decimals are not applied, so the cell keeps the full
        // value.
        return isNumber ? NumberCell(number) : TextCell(column, value);
    }
    case TColumnFormat::Automatic:
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return StampCell(column, value, value.typeId() == QMetaType::QDateTime);
        return IsNumberType(value) ? NumberCell(value.toDouble()) : TextCell(column, value);
    case TColumnFormat::Text:
        break;
    }
    return TextCell(column, value);
}

} // namespace ReportValueText
