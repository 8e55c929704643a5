#pragma once

#include "GerTestSupport.h"
#include "ReportReadBack.h"
#include "TestSupport.h"
#include "_ger/DBGeral.h"
#include "_qr/ReportDesignerDialog.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A test with a folder of its own whose reports/ folder the settings name as the reports
// folder, and whose demo.db they name as the database. WriteLayout puts a layout there.
class QrFolderTest : public GerSettingsTest {
protected:
    void SetUp() override;

    QString WriteLayout(const QString& reportCode, const QString& fileName, const QByteArray& json) const;
};

// The demonstration database with a log of the tests' own (resources/demo/10-log.sql): four rows
// a day at every register over the last 120 days.
void WriteDemoDatabaseWithLog(const QString& path);

// Besides: the demo database, the data module open on it and the sample layout
// (report "LogTeste", layout 0: the log by branch, filtered by branch, register and period).
class QrRunTest : public QrFolderTest {
protected:
    void SetUp() override;

    // The sample's handler: the branch list given (or all when empty), every register and the
    // last `days` days.
    void FilterBranches(const QString& branchList, int days = 30);
    // The log rows that such a filter lets through, counted by the database itself.
    int CountLogRows(const QString& branchList, int days = 30) const;

    TdtmDBGeral dataModule;
    TReportDesignerDialog runner;
};

// The files of a folder, by name.
QStringList FilesIn(const QString& folder);
// The number of pages of a PDF, counted from its page objects.
int PdfPageCount(const QByteArray& pdf);
// The text of a PDF as pdftotext gives it (with -layout unless told otherwise); empty when
// pdftotext is not installed.
QString PdfText(const QString& path, const QString& option = QStringLiteral("-layout"));
using ReportReadBack::PdfWords;
using ReportReadBack::TPdfWord;
bool PdfToTextInstalled();
bool ToolInstalled(const QString& program);
// What a program printed and how it ended.
struct TToolRun {
    int exitCode = -1;
    QString output;
};
TToolRun RunTool(const QString& program, const QStringList& arguments);
// A page of a PDF drawn by pdftoppm, in shades of grey.
QImage PdfPageImage(const QString& path, int page, int dpi);
// A page's difference from another of the same size, both in shades of grey: the mean
// difference of its pixels, from 0 to 255, and the share of pixels that differ by more than a
// quarter. Pages of different sizes differ wholly.
struct TPixelDifference {
    double mean = 255;
    double farShare = 1;
};
TPixelDifference Difference(const QImage& a, const QImage& b);
