/*
 * Checks the text that a report shows for a value, given the column's format, the type in which
 * the value arrives and whether thousands are grouped. One table of cases feeds
 * ReportValueText::Format, and the whole result is compared. The cases also fix what happens to a
 * value that the format cannot read: it comes back unchanged, not as an error or an empty text.
 */
#include "TestSupport.h"
#include "_qr/ReportValueText.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using ReportValueText::TNumberStyle;

TEST(QrValueText, ShowsValuesTheBrazilianWayWhateverTypeTheEngineGives) {
    const auto column = [](TColumnFormat format, int decimals = 2) {
        TReportColumn c;
        c.format = format;
        c.decimals = decimals;
        return c;
    };
    const QDateTime stamp(QDate(2024, 3, 7), QTime(9, 5, 30));
    // Dates given as texts must be in full ISO form and exist: "2024-3-07", "2024-02-30" and an
    // hour of 24 come back as they were, while a T, outer spaces or a fraction of a second are
    // accepted. The grouped style does not act on an Automatic column: 12345 stays "12345".
    const struct {
        TReportColumn column;
        QVariant value;
        TNumberStyle style;
        QString text;
    } cases[] = {
        {column(TColumnFormat::Date), QDate(2024, 3, 7), TNumberStyle::Plain, "07/03/2024"},
        {column(TColumnFormat::Date), stamp, TNumberStyle::Plain, "07/03/2024"},
        {column(TColumnFormat::DateTime), stamp, TNumberStyle::Plain, "07/03/2024 09:05:30"},
        {column(TColumnFormat::DateTime), QDate(2024, 3, 7), TNumberStyle::Plain, "07/03/2024 00:00:00"},
        {column(TColumnFormat::DateTime), "2024-03-07T09:05:30", TNumberStyle::Plain, "07/03/2024 09:05:30"},
        {column(TColumnFormat::DateTime), "2024-03-07 09:05:30", TNumberStyle::Plain, "07/03/2024 09:05:30"},
        {column(TColumnFormat::DateTime), " 2024-03-07 09:05:30 ", TNumberStyle::Plain,
         "07/03/2024 09:05:30"},
        {column(TColumnFormat::DateTime), "2024-03-07 24:05:30", TNumberStyle::Plain, "2024-03-07 24:05:30"},
        {column(TColumnFormat::Date), "2024-3-07", TNumberStyle::Plain, "2024-3-07"},
        {column(TColumnFormat::DateTime), QDateTime(QDate(12024, 1, 2), QTime(3, 4, 5)), TNumberStyle::Plain,
         "02/01/12024 03:04:05"},
        {column(TColumnFormat::DateTime), "2024-03-07 09:05:30.250", TNumberStyle::Plain,
         "07/03/2024 09:05:30"},
        {column(TColumnFormat::Date), "31/12/2024", TNumberStyle::Plain, "31/12/2024"},
        {column(TColumnFormat::Date), "2024-02-30", TNumberStyle::Plain, "2024-02-30"},
        {column(TColumnFormat::Number), 1234567.891, TNumberStyle::Grouped, "1.234.567,89"},
        {column(TColumnFormat::Number), 1234567.891, TNumberStyle::Plain, "1234567,89"},
        {column(TColumnFormat::Number, 0), "42", TNumberStyle::Plain, "42"},
        {column(TColumnFormat::Number), "sem valor", TNumberStyle::Plain, "sem valor"},
        {column(TColumnFormat::Number), QVariant(), TNumberStyle::Plain, ""},
        {column(TColumnFormat::Automatic), 0.25, TNumberStyle::Plain, "0,25"},
        {column(TColumnFormat::Automatic), QDate(2024, 3, 7), TNumberStyle::Plain, "07/03/2024"},
        {column(TColumnFormat::Automatic), 12345, TNumberStyle::Grouped, "12345"},
        {column(TColumnFormat::Text), 12.5, TNumberStyle::Grouped, "12.5"},
    };
    // The value goes with the failure because the cases share one line, which alone would not tell
    // them apart.
    for (const auto& c : cases)
        EXPECT_EQ(ReportValueText::Format(c.column, c.value, c.style), c.text) << c.value.toString();
    // A count has no column to give it a format, and is grouped all the same.
    EXPECT_EQ(ReportValueText::CountText(100000), "100.000");
}

} // namespace
