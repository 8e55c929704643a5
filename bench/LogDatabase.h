#pragma once

#include "_db/Params.h"
#include "_qr/ReportDesignerDialog.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The benchmarks' access-control log: generated SQLite databases of any number of rows, five
// branches of four registers, and the runner set up as the screen sets it up with every filter
// on all and the period over the whole log.
namespace LogDatabase {

const QString reportCode = QStringLiteral("Acl471");
const QDate firstDay(2025, 1, 1);
// One log row every 30 seconds: a million rows take a little under a year.
constexpr int secondsBetweenRows = 30;

// The last day of a log of that many rows.
QDate LastDay(int rows);
// Five branches of four registers; the log in one transaction through one prepared insert.
// shortNotes: notes that the column holds on one line.
void Write(const QString& path, int rows, bool shortNotes = false);
// The settings of one database, with the package's layouts in a folder of their own; gives
// the settings file's path.
QString WriteSettings(const QString& folder, const QString& database, const QString& name);
// The values the screen binds with every filter on all: each pair whole, the dates as dates.
void BindAsTheScreen(TParams& params, const QDate& last);
// The descriptions that the screen gives the runner: the catalogue's texts of the operations.
QHash<QString, QString> OperationDescriptions();
// The report's code, title, heading lines, descriptions and binding, as the screen gives them.
void PrepareRunner(TReportDesignerDialog& runner, const QDate& last);

// The benchmark's main: the offscreen platform unless another is set (the runner paints its
// pages without a screen), `dispatch` given the arguments and the program's own path, and a
// failure told on standard error with exit code 1.
int RunBenchmark(int argc, char** argv, const std::function<int(QStringList, const QString&)>& dispatch);

} // namespace LogDatabase
