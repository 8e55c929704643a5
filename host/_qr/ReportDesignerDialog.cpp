#include "ReportDesignerDialog.h"

#include "ReportCsvWriter.h"
#include "ReportFile.h"
#include "ReportLayoutReader.h"
#include "ReportPageIndex.h"
#include "ReportPainterCanvas.h"
#include "ReportPdfCanvas.h"
#include "ReportPreviewDialog.h"
#include "ReportProgressDialog.h"
#include "ReportRowQueue.h"
#include "ReportRows.h"
#include "ReportStagedFile.h"
#include "ReportXlsxWriter.h"
#include "_ger/DBGeral.h"
#include "_ger/SqlCommand.h"
#include "_ger/ThreadConnection.h"
#include "_rtl/Clock.h"
#include "_rtl/Exceptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QThread>

#include <memory>

namespace {

const QMarginsF pageMarginsMm(10, 10, 10, 10);

QPageLayout A4Layout(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, pageMarginsMm, QPageLayout::Millimeter);
}

void PreparePrinter(QPrinter& printer, const TReportLayout& layout) {
    printer.setPageOrientation(layout.orientation);
    printer.setPageMargins(pageMarginsMm, QPageLayout::Millimeter);
    printer.setDocName(layout.name);
}

} // namespace

TReportDesignerDialog::TReportDesignerDialog(QObject* parent)
    : QObject(parent) {}

TReportDesignerDialog::~TReportDesignerDialog() = default;

void TReportDesignerDialog::SetReportCode(const QString& code) {
    reportCode_ = code;
    layouts_.reset();
}

QStringList TReportDesignerDialog::LayoutNames() const {
    if (!layouts_)
        layouts_ =
            reportCode_.isEmpty() ? QList<TReportLayout>() : TReportLayoutReader::ForReport(reportCode_);
    QStringList names;
    for (const TReportLayout& layout : *layouts_)
        names << layout.name;
    return names;
}

const TReportLayout& TReportDesignerDialog::Layout(int index) const {
    const int count = int(LayoutNames().size());
    if (index < 0 || index >= count)
        throw Exception(QStringLiteral("O relatório \"%1\" não tem o layout %2 (há %3).")
                            .arg(reportCode_)
                            .arg(index + 1)
                            .arg(count));
    return (*layouts_)[index];
}

TReportHeading TReportDesignerDialog::HeadingOf(const TReportLayout& layout) const {
    TReportHeading heading;
    for (const QString& title : {title_, layout.title, layout.name})
        if (!title.isEmpty() && !heading.titles.contains(title))
            heading.titles << title;
    heading.lines = headingLines_;
    // Made-up data must never pass for real figures, on paper least of all.
    if (dtmDBGeral && dtmDBGeral->IsDemonstration())
        heading.lines.prepend(TdtmDBGeral::DemonstrationMarking());
    // A printed report is read long after it was made: it tells when, as of which data.
    heading.issued = Clock::Now();
    heading.lines << QStringLiteral("Emitido em %1 às %2")
                         .arg(heading.issued.toString(QStringLiteral("dd/MM/yyyy")),
                              heading.issued.toString(QStringLiteral("HH:mm")));
    return heading;
}

void TReportDesignerDialog::RunInBackground(const std::function<void(TReportBackgroundRun&)>& job) {
    TReportProgress ownProgress;
    TReportProgress& progress = progress_ ? *progress_ : ownProgress;
    std::unique_ptr<TReportProgressDialog> dialog;
    TReportRunWatch* watch = watch_;
    auto* screen = qobject_cast<QWidget*>(parent());
    if (!watch && screen && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        dialog = std::make_unique<TReportProgressDialog>(screen);
        watch = dialog.get();
    }
    TReportBackgroundRun run(progress, watch);
    runs_.push_back(&run);
    const auto over = qScopeGuard([this] { runs_.pop_back(); });
    run.Execute([&] { job(run); });
}

void TReportDesignerDialog::ReadRows(const TReportLayout& layout,
                                     const std::function<void(TReportRows&)>& render) {
    const QString text = layout.QueryFor(SqlCommand::Dialect());
    TParams params;
    params.ParseSQL(text, true);
    bool cancel = false;
    if (BeforeGetQueryParams)
        BeforeGetQueryParams(params, cancel);
    if (cancel)
        Abort();
    const TThreadConnectionSource source = TThreadConnection::Source();
    const TLookupValues lookupValues = lookupValues_;
    RunInBackground([&](TReportBackgroundRun& run) {
        // A connection cannot be stopped while it is made: a stop asked meanwhile is seen here.
        const auto stopAsked = [&run] {
            if (run.Progress().stopRequested)
                Abort();
        };
        stopAsked();
        TThreadConnection connection(source);
        run.SetInterrupt([&connection] { connection.Interrupt(); });
        const auto noMoreInterrupts = qScopeGuard([&run] { run.SetInterrupt({}); });
        stopAsked();
        QSqlQuery query = SqlCommand::OpenOn(connection.Database(), text, params, true);
        TReportRows rows(query, layout, lookupValues, &run.Progress());
        render(rows);
        rows.CheckFetched();
    });
}

// The rows are read where the query's connection lives and taken on a thread of their own, the
// two side by side: painting a long report is the slower half, and no longer waits for the
// reading.
void TReportDesignerDialog::ReadBeside(const TReportLayout& layout,
                                       const std::function<void(TReportRowQueue&, TReportProgress*)>& take) {
    ReadRows(layout, [&](TReportRows& read) {
        TReportRowQueue rows;
        std::exception_ptr takeFailure;
        const std::unique_ptr<QThread> taking(QThread::create([&] {
            try {
                take(rows, read.Progress());
            } catch (...) {
                takeFailure = std::current_exception();
                rows.GiveUp();
            }
        }));
        taking->start();
        std::exception_ptr readFailure;
        try {
            rows.Feed(read);
            read.CheckFetched();
        } catch (...) {
            readFailure = std::current_exception();
        }
        rows.Close(!readFailure);
        taking->wait();
        // A failed reading stops the painting too, which then fails for it.
        if (readFailure)
            std::rethrow_exception(readFailure);
        if (takeFailure)
            std::rethrow_exception(takeFailure);
    });
}

void TReportDesignerDialog::PaintPages(const TReportLayout& layout,
                                       const std::function<std::unique_ptr<TReportCanvas>()>& makeCanvas) {
    const TReportHeading heading = HeadingOf(layout);
    ReadBeside(layout, [&](TReportRowQueue& rows, TReportProgress* progress) {
        const std::unique_ptr<TReportCanvas> canvas = makeCanvas();
        TReportPagePainter pages(*canvas, heading, progress);
        try {
            pages.Paint(layout, rows);
        } catch (...) {
            canvas->Abandon();
            throw;
        }
        canvas->Finish();
    });
}

// Every page's foot tells the count of pages, which a printer must know before its first
// page: the rows are read and the pages counted first, and then drawn from what was read. The
// device is taken before the reading, as by the other outputs, so that one that cannot be
// painted on stops the run at once.
void TReportDesignerDialog::PaintPages(const TReportLayout& layout, QPagedPaintDevice& device) {
    // Asked here: the heading's lines ask the data module, whose connection is this thread's.
    const TReportHeading heading = HeadingOf(layout);
    ReadBeside(layout, [&](TReportRowQueue& rows, TReportProgress* progress) {
        TReportPainterCanvas canvas(device);
        TReportPageIndex pages(layout, heading, device);
        try {
            pages.Build(rows, progress);
            pages.PaintAll(canvas, progress);
        } catch (...) {
            canvas.Abandon();
            throw;
        }
    });
}

void TReportDesignerDialog::WritePdf(const TReportLayout& layout, const QString& fileName,
                                     const QPageLayout& page) {
    TReportFile file(fileName);
    const TReportHeading heading = HeadingOf(layout);
    const TPdfDocumentInfo info{heading.titles.join(QStringLiteral(" - ")), QStringLiteral("Retaguarda"),
                                heading.issued};
    if (pdfOutput_ == TPdfOutput::Direct && TReportPdfCanvas::Embeds(TReportPagePainter::Fonts(), page)) {
        PaintPages(layout, [&] { return std::make_unique<TReportPdfCanvas>(file.Device(), page, info); });
    } else {
        QPdfWriter writer(&file.Device());
        writer.setPageLayout(page);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        PaintPages(layout, writer);
    }
    file.Commit();
}

void TReportDesignerDialog::WriteCsv(const TReportLayout& layout, const QString& fileName) {
    TReportFile file(fileName);
    ReadRows(layout, [&](TReportRows& rows) { TReportCsvWriter::Write(rows, file.Device()); });
    file.Commit();
}

void TReportDesignerDialog::WriteXlsx(const TReportLayout& layout, const QString& fileName) {
    TReportStagedFile file(fileName);
    const TReportHeading heading = HeadingOf(layout);
    ReadRows(layout, [&](TReportRows& rows) { TReportXlsxWriter::Write(rows, heading, file); });
    file.Commit();
}

void TReportDesignerDialog::Print(int layoutIndex, QWidget* parent) {
    const TReportLayout& layout = Layout(layoutIndex);
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, layout);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(layoutIndex, printer);
}

void TReportDesignerDialog::PrintTo(int layoutIndex, QPrinter& printer) {
    const TReportLayout& layout = Layout(layoutIndex);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        WritePdf(layout, printer.outputFileName(), printer.pageLayout());
    else
        PaintPages(layout, printer);
}

// The pages are found in one pass over the rows and drawn when shown, so that a preview of any
// length holds the rows' texts and no page. Printing from it asks for a printer of its own,
// whose pages may differ from the preview's device, and runs the report again on it.
void TReportDesignerDialog::Preview(int layoutIndex, QWidget* parent) {
    const TReportLayout& layout = Layout(layoutIndex);
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, layout);
    const TReportHeading heading = HeadingOf(layout);
    TReportPageIndex pages(layout, heading, printer);
    // The dialog goes only after the building is over, which tells it of the pages found.
    TReportPreviewDialog dialog(pages, printer, parent);
    dialog.setWindowTitle(heading.titles.join(QStringLiteral(" - ")));
    // A failure while printing closes the preview and goes on to the caller once the dialog is
    // gone, as any other failure of a run; a print cancelled leaves the preview open.
    std::exception_ptr failure;
    dialog.Print = [&] {
        QPrinter paper(QPrinter::HighResolution);
        PreparePrinter(paper, layout);
        QPrintDialog ask(&paper, &dialog);
        if (ask.exec() != QDialog::Accepted)
            return;
        try {
            PrintTo(layoutIndex, paper);
        } catch (const EAbort&) {
            // The user stopped the print, not the preview, which stays for another try.
        } catch (...) {
            failure = std::current_exception();
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    };
    // Closed while the rows are still read, the preview ends the run as its Cancel does, the
    // engine's statement included: nothing is left to show, and the rows may be far apart.
    // The reading's run is the first that starts from here, while it lasts; a print from the
    // preview may run within it, or after it.
    const size_t readingRun = runs_.size();
    bool reading = true;
    bool closed = false;
    connect(&dialog, &QDialog::finished, &dialog, [&] {
        closed = true;
        pages.Stop();
        if (reading && runs_.size() > readingRun)
            runs_[readingRun]->RequestStop();
    });
    dialog.OpenOnFirstPage();
    try {
        ReadBeside(layout,
                   [&](TReportRowQueue& rows, TReportProgress* progress) { pages.Build(rows, progress); });
        reading = false;
    } catch (const EAbort&) {
        if (!closed)
            throw;
        // Closed by a print that failed while the rows were still read: that failure is told.
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    if (!closed)
        dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
}

QStringList TReportDesignerDialog::SaveAsSuffixes() {
    return {QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xlsx")};
}

void TReportDesignerDialog::SaveAs(int layoutIndex, const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!SaveAsSuffixes().contains(suffix))
        throw Exception(QStringLiteral("O relatório não pode ser salvo como \"%1\": escolha um arquivo "
                                       ".pdf, .csv ou .xlsx.")
                            .arg(fileName));
    const TReportLayout& layout = Layout(layoutIndex);
    if (suffix == QLatin1String("pdf"))
        WritePdf(layout, fileName, A4Layout(layout.orientation));
    else if (suffix == QLatin1String("csv"))
        WriteCsv(layout, fileName);
    else
        WriteXlsx(layout, fileName);
}
