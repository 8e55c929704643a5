#pragma once

#include <QDialog>
#include <QImage>

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class TReportPageIndex;

// A report's pages on screen, one at a time, each drawn when it is shown from the rows that the
// page index holds: a report of any length opens on its first page at once and holds no page
// but the one shown. The user leafs through the pages, goes to a page by its number, zooms and
// prints. The pages that the index finds while the dialog is open become reachable as they come.
class TReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `device` is the one the index measures on, whose pages the preview shows; both must
    // outlive the dialog, and the index must not be built on while the dialog goes.
    TReportPreviewDialog(TReportPageIndex& pages, QPrinter& device, QWidget* parent = nullptr);
    ~TReportPreviewDialog() override;

    // Shows the dialog, not modal, as soon as the index knows its first page, while the rows are
    // still being read by a run that keeps the window's events going; exec() then goes on with
    // it once the run is over.
    void OpenOnFirstPage() { openOnFirstPage_ = true; }

    // What the print command does; the command is there only when set.
    std::function<void()> Print;

    // The page shown, from 1.
    int CurrentPage() const { return page_; }
    void ShowPage(int page);
    // The image of the page shown, at the zoom shown.
    QImage PageImage() const { return image_; }
    // Screen pixels for a typographic point of the page.
    double PixelsPerPoint() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class TFit { Width, Page, None };

    void MakeCommands();
    void PagesChanged();
    void Zoom(double factor);
    void Fit(TFit fit);
    void Render();
    void UpdateCommands();

    TReportPageIndex& pages_;
    QPrinter& device_;
    int page_ = 1;
    TFit fit_ = TFit::Width;
    bool openOnFirstPage_ = false;
    double zoom_ = 1;
    QImage image_;

    QScrollArea* scroll_ = nullptr;
    QLabel* pageView_ = nullptr;
    QSpinBox* pageNumber_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QLabel* zoomShown_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* print_ = nullptr;
};
