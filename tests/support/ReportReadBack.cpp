#include "ReportReadBack.h"

#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace ReportReadBack {
namespace {

QJsonObject Read(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(RETAGUARDA_READ_REPORT_SCRIPT), path});
    const bool finished = python.waitForFinished(120000);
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

QJsonValue CellAt(const QJsonObject& sheet, int row, int column) {
    return sheet.value(QStringLiteral("rows")).toArray().at(row).toArray().at(column);
}

QDateTime StampOfSerial(double serial) {
    // Day 0 is 30/12/1899 for every date after February 1900.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime stamp = epoch.addMSecs(qRound64(serial * 86400000.0));
    return QDateTime(stamp.date(), stamp.time());
}

QStringList RowAsCsvFields(const QJsonArray& row, int columnCount, const QList<int>& decimals) {
    static const QLocale brazil = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    QStringList fields;
    for (int column = 0; column < columnCount; ++column) {
        const QJsonObject cell = row.at(column).toObject();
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
            const int places = decimals.value(column, -1);
            fields << (places >= 0 ? brazil.toString(number, 'f', places)
                                   : brazil.toString(number, 'f', QLocale::FloatingPointShortest));
        }
    }
    return fields;
}

} // namespace ReportReadBack
