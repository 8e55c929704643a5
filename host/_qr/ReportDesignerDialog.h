#pragma once

#include "ReportBackgroundRun.h"
#include "ReportCanvas.h"
#include "ReportLayout.h"
#include "ReportPagePainter.h"
#include "ReportProgress.h"
#include "ReportRowQueue.h"
#include "ReportRows.h"
#include "_db/Params.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QWidget;
class TReportRunWatch;

// What writes a report's PDF: the runner's own writer, or Qt's PDF engine through QPainter,
// which is far slower and whose text comes out glyph by glyph. Qt's engine is the one left when
// the report's fonts cannot be embedded directly (a bitmap or CFF font, a bold that Qt makes).
enum class TPdfOutput { Direct, QtEngine };

// The report runner of a report screen: it finds the layouts of the screen's report and runs
// the one chosen, to the printer, to a preview or to a file.
//
// A run takes the query text of the connected engine's dialect, builds the collection of the
// parameters that the text declares and raises BeforeGetQueryParams with it; the query then
// runs with the values that the handler left there (one left without a value goes as a null).
// The rows are drawn or written while they are read, off the caller's thread and on a
// connection of the run's own, while the caller's thread handles its events (TReportBackgroundRun):
// the windows paint and answer, and the run's watch shows how far it has come and can stop it.
// Every failure of a run is raised as an Exception for the caller, and a file is replaced only
// by a run that completed; a run stopped ends with EAbort.
class TReportDesignerDialog : public QObject {
    Q_OBJECT
public:
    explicit TReportDesignerDialog(QObject* parent = nullptr);
    ~TReportDesignerDialog() override;

    // The code under which the report's layouts are found; they are read again on first use.
    void SetReportCode(const QString& code);
    QString ReportCode() const { return reportCode_; }
    // The layouts' names, in their order. Raises Exception, naming the file, when a layout
    // cannot be read.
    QStringList LayoutNames() const;
    // Raises Exception when there is no layout at `index`.
    const TReportLayout& Layout(int index) const;

    // The screen's caption, the first line of every page's heading.
    void SetTitle(const QString& title) { title_ = title; }
    QString Title() const { return title_; }
    // Lines below the titles, telling the choices the report was run with.
    void SetHeadingLines(const QStringList& lines) { headingLines_ = lines; }
    QStringList HeadingLines() const { return headingLines_; }

    // The values of a lookup field of the layouts (TReportLookup), by the value of its key;
    // a layout that shows a lookup field runs only once the field has its values here.
    void SetLookupValues(const QString& field, const QHash<QString, QString>& values) {
        lookupValues_.insert(field, values);
    }
    QHash<QString, QString> LookupValues(const QString& field) const { return lookupValues_.value(field); }

    // Raised before every query opens, with the parameters that its text declares, to be
    // given their values. The Boolean starts false; a handler that sets it ends the run
    // quietly, before the query opens.
    std::function<void(TParams& params, bool& cancel)> BeforeGetQueryParams;

    // Asks for the printer, then prints.
    void Print(int layoutIndex, QWidget* parent);
    // Prints on a printer already set up. A printer that prints to a PDF file writes it as
    // SaveAs does, so that a failed run leaves no file.
    void PrintTo(int layoutIndex, QPrinter& printer);
    // Shows the pages in a preview, where they can be zoomed, leafed through and printed.
    void Preview(int layoutIndex, QWidget* parent);
    // Writes a PDF, a CSV or an Excel file, after the suffix of its name (.pdf, .csv, .xlsx).
    void SaveAs(int layoutIndex, const QString& fileName);
    // The suffixes SaveAs writes, in lower case.
    static QStringList SaveAsSuffixes();

    void SetPdfOutput(TPdfOutput output) { pdfOutput_ = output; }
    TPdfOutput PdfOutput() const { return pdfOutput_; }
    // Told how far the pages of each run have come, and asked whether to stop; by default each
    // run has one of its own.
    void SetProgress(TReportProgress* progress) { progress_ = progress; }
    // Who watches each run while the caller waits: by default, when the runner belongs to a
    // screen, a progress dialog over it (TReportProgressDialog); none otherwise.
    void SetWatch(TReportRunWatch* watch) { watch_ = watch; }

    // Raises BeforeGetQueryParams on this thread, then runs the query on a connection of its own
    // and hands its rows to `render` on the run's thread; returns once `render` has, raising
    // what it raised. `render` must leave the windows alone.
    void ReadRows(const TReportLayout& layout, const std::function<void(TReportRows&)>& render);
    // Work of a run without a query (pages painted from rows already read), with the same wait,
    // watch and stop as ReadRows; `job` runs on the run's thread.
    void RunInBackground(const std::function<void(TReportBackgroundRun&)>& job);

private:
    TReportHeading HeadingOf(const TReportLayout& layout) const;
    // Reads the layout's rows into a queue that `take` takes on a thread of its own, with the
    // run's progress.
    void ReadBeside(const TReportLayout& layout,
                    const std::function<void(TReportRowQueue&, TReportProgress*)>& take);
    // Draws the pages on the canvas that makeCanvas makes on the painting thread.
    void PaintPages(const TReportLayout& layout,
                    const std::function<std::unique_ptr<TReportCanvas>()>& makeCanvas);
    void PaintPages(const TReportLayout& layout, QPagedPaintDevice& device);
    void WritePdf(const TReportLayout& layout, const QString& fileName, const QPageLayout& page);
    void WriteCsv(const TReportLayout& layout, const QString& fileName);
    void WriteXlsx(const TReportLayout& layout, const QString& fileName);

    QString reportCode_;
    QString title_;
    QStringList headingLines_;
    TLookupValues lookupValues_;
    mutable std::optional<QList<TReportLayout>> layouts_;
    TPdfOutput pdfOutput_ = TPdfOutput::Direct;
    TReportProgress* progress_ = nullptr;
    TReportRunWatch* watch_ = nullptr;
    // The runs under way on the caller's thread, the outermost first: a print from a preview
    // runs while the preview's own run waits.
    std::vector<TReportBackgroundRun*> runs_;
};
