#include "ReportValueText.h"

#include <QDateTime>
#include <QLocale>

namespace ReportValueText {
namespace {

const QLocale& Brazilian(TNumberStyle style) {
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
TStamp StampOfText(QStringView text) {
    text = text.trimmed();
    TStamp stamp{QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0)};
    if (text.size() > 10) {
        if (text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T'))
            stamp.time = QTime::fromString(text.mid(11), Qt::ISODate);
        else
            stamp.time = QTime();
    }
    if (stamp.IsValid())
        return stamp;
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
    return isNumber ? Brazilian(style).toString(number, 'f', decimals) : value.toString();
}

QString Digits(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// dd/MM/yyyy, and HH:mm:ss after it; put together by hand, as the calendar's own formatting
// is the costliest part of writing a row.
QString DateText(const QVariant& value, bool withTime) {
    const TStamp stamp = StampOf(value);
    if (!stamp.IsValid())
        return value.toString();
    const QChar slash(QLatin1Char('/'));
    const QChar colon(QLatin1Char(':'));
    QString text = Digits(stamp.date.day(), 2) + slash + Digits(stamp.date.month(), 2) + slash +
                   Digits(stamp.date.year(), 4);
    if (withTime)
        text += QLatin1Char(' ') + Digits(stamp.time.hour(), 2) + colon + Digits(stamp.time.minute(), 2) +
                colon + Digits(stamp.time.second(), 2);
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

} // namespace ReportValueText
