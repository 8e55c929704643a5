/*
 * Turns finished report files into plain values that a test can compare. CSV and xlsx files go
 * through one Python script that prints JSON, which Read parses and the public functions take
 * apart; PDFs go through pdftotext, whose word boxes PdfWords parses and the column functions
 * filter by position. Problems with the tools or their output are recorded as test failures, and
 * the functions then go on with whatever was read, often an empty result. No state is kept between
 * calls, so each call runs its tool again.
 */
#include "ReportReadBack.h"

#include <QHash>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

namespace ReportReadBack {
namespace {

// Failures use EXPECT because ASSERT needs a function that returns void. After one, the document
// is null and its object empty, so callers see no rows or sheets instead of crashing.
QJsonObject Read(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(RETAGUARDA_READ_REPORT_SCRIPT), path});
    const bool finished = python.waitForFinished(120000);
    // The exit code is looked at only if the process ended within the two minutes. The script's
    // error output is kept apart from the JSON and becomes the failure message.
    EXPECT_TRUE(finished && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

} // namespace

bool Available() {
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

QList<QStringList> CsvRows(const QString& path) {
    QList<QStringList> rows;
    for (const QJsonValue& row : Read(path).value(QStringLiteral("rows")).toArray()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

QJsonArray XlsxSheets(const QString& path) {
    return Read(path).value(QStringLiteral("sheets")).toArray();
}

// Both indexes count from 0. Past the end no check is needed: at() gives an undefined value,
// toArray() makes that an empty array, and at() on it gives undefined again.
QJsonValue CellAt(const QJsonObject& sheet, int row, int column) {
    return sheet.value(QStringLiteral("rows")).toArray().at(row).toArray().at(column);
}

// The whole part counts days and the fraction is the time of day: 45000.5 gives 15/03/2023 12:00.
QDateTime StampOfSerial(double serial) {
    // Day 0 is 30/12/1899 for every date after February 1900.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Rounded to the millisecond because most times have no exact binary fraction, and cutting off
    // could show a second too few. The sum is done in UTC, where every day has 24 hours.
    const QDateTime stamp = epoch.addMSecs(qRound64(serial * 86400000.0));
    // Rebuilt without UTC, so that it compares equal to a QDateTime a test makes from the same
    // date and time.
    return QDateTime(stamp.date(), stamp.time());
}

// The result has columnCount fields even when the row is shorter. Dates are tested before plain
// numbers because their cells hold a number too.
QStringList RowAsCsvFields(const QJsonArray& row, int columnCount, const QList<int>& decimals) {
    // Built once and shared by later calls. Without group separators 1234.5 with two places
    // becomes 1234,50 and not 1.234,50.
    static const QLocale brazil = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    QStringList fields;
    for (int column = 0; column < columnCount; ++column) {
        const QJsonObject cell = row.at(column).toObject();
        // Covers a cell past the row's end as well as one without content, since both convert to
        // an empty object.
        if (cell.isEmpty()) {
            fields << QString();
        } else if (cell.value(QStringLiteral("t")).toString() == QLatin1String("s")) {
            fields << cell.value(QStringLiteral("v")).toString();
        } else if (cell.value(QStringLiteral("date")).toBool()) {
            const bool withTime = cell.value(QStringLiteral("f")).toString().contains(QLatin1String("hh"));
            fields << StampOfSerial(cell.value(QStringLiteral("v")).toDouble())
                          .toString(withTime ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                             : QStringLiteral("dd/MM/yyyy"));
        } else {
            const double number = cell.value(QStringLiteral("v")).toDouble();
            // A column beyond the list gets -1 and is written with as few digits as give the
            // number back: with {0, 2}, column 1 has two places and column 2 the shortest form.
            const int places = decimals.value(column, -1);
            fields << (places >= 0 ? brazil.toString(number, 'f', places)
                                   : brazil.toString(number, 'f', QLocale::FloatingPointShortest));
        }
    }
    return fields;
}

QList<TPdfWord> PdfWords(const QString& path) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    // Matches either the start of a page or a whole word, so one pass sees both in document order
    // and can number the pages as it goes.
    static const QRegularExpression item(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<TPdfWord> words;
    int page = 0;
    for (auto match = item.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
         match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Only the word alternative fills the groups, so an empty first group means a page starts.
        // The counter begins at 0 and is 1 before the first page's words.
        if (found.capturedLength(1) == 0) {
            ++page;
            continue;
        }
        QString text = found.captured(5);
        // The ampersand is decoded last. Done first, a literal &lt; in the report, written as
        // &amp;lt;, would be decoded twice and end as <.
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The output gives xMin, yMin, xMax, yMax, while the struct wants left, right, top,
        // bottom; hence captures 1, 3, 2, 4.
        words << TPdfWord{text,
                          found.captured(1).toDouble(),
                          found.captured(3).toDouble(),
                          found.captured(2).toDouble(),
                          found.captured(4).toDouble(),
                          page};
    }
    return words;
}

// The pointer leads into the caller's list, so it is valid only while that list lives unchanged.
// Do not pass a temporary and keep the result.
const TPdfWord* FindWord(const QList<TPdfWord>& words, const QString& text) {
    for (const TPdfWord& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

// Works in two passes, because the limits of a page must be known before its words can be judged.
// A page without the heading gives no words; one without the footer word is read to its end.
QList<TPdfWord> ColumnWords(const QList<TPdfWord>& words, const QString& heading) {
    // The grid that glyphs are put on moves a word's edge by a small fraction of a point.
    constexpr double tolerance = 0.5;
    const TPdfWord* head = FindWord(words, heading);
    EXPECT_NE(head, nullptr) << heading.toStdString();
    if (!head)
        return {};
    // Each page repeats the column's heading; what is above it there is the page's heading.
    QHash<int, double> headTops;
    QHash<int, double> footTops;
    for (const TPdfWord& word : words) {
        // The same text elsewhere on the page is not taken for the heading: its left edge must
        // agree within half a point. With the heading at 100.0, 100.3 counts and 101.0 does not.
        if (word.text == heading && std::abs(word.left - head->left) < tolerance &&
            !headTops.contains(word.page))
            headTops.insert(word.page, word.top);
        if (word.text == QStringLiteral("Página") && !footTops.contains(word.page))
            footTops.insert(word.page, word.top);
    }
    QList<TPdfWord> column;
    for (const TPdfWord& word : words) {
        const bool belowHead =
            headTops.contains(word.page) && word.top >= headTops.value(word.page) - tolerance;
        const bool onFoot = footTops.contains(word.page) && word.top >= footTops.value(word.page) - tolerance;
        // The heading passes its own test and so comes first among its page's words in a plain
        // table. The tolerance also keeps a word that starts slightly left of it.
        if (word.left >= head->left - tolerance && belowHead && !onFoot)
            column << word;
    }
    return column;
}

QStringList TextsOf(const QList<TPdfWord>& words) {
    QStringList texts;
    for (const TPdfWord& word : words)
        texts << word.text;
    return texts;
}

} // namespace ReportReadBack
