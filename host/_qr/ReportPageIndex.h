#pragma once

#include "ReportLayout.h"
#include "ReportPagePainter.h"
#include "ReportProgress.h"
#include "ReportRowQueue.h"
#include "_db/CompactRows.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class QPaintDevice;
class TReportCanvas;

// A report's pages, found in one pass over its rows and drawn one at a time when they are
// wanted: the rows' texts kept compact, and where each page begins. The pages are found by the
// painter that draws them, on a device that measures as the one they are drawn on, so that a
// page drawn alone is the page that the whole document has in its place, and its count is known
// before page 1 is drawn ("Página 1 de M").
//
// It is built on one thread while another draws the pages known so far.
class TReportPageIndex {
public:
    // `device` measures the pages, as the canvases they are drawn on do. The layout and the
    // device must outlive the index.
    TReportPageIndex(const TReportLayout& layout, TReportHeading heading, QPaintDevice& device);

    // Ends the building, from any thread: Build then raises EAbort. For a preview closed while
    // its rows are still read.
    void Stop() { stopped_.store(true, std::memory_order_relaxed); }

    // Takes every row that comes through the queue; `progress`, when given, is told the rows
    // and pages, and its stop request ends the building. Raises EAbort when the rows stopped
    // short or a stop was requested, here or through Stop().
    void Build(TReportRowQueue& rows, TReportProgress* progress = nullptr);

    // The pages that can be drawn by now: all of them once complete.
    int KnownPages() const;
    // The report's pages; 0 while not all rows are in.
    int PageCount() const;
    bool Complete() const;
    int RowCount() const;
    const TReportLayout& Layout() const { return layout_; }
    const TReportHeading& Heading() const { return heading_; }

    // Draws page `page` (from 1, one of the known pages) on a canvas that lays its pages out on
    // a device of the same measures as the index's, and finishes the canvas. Raises Exception
    // for a page not known.
    void PaintPage(int page, TReportCanvas& canvas) const;
    // Draws every page, once complete, and finishes the canvas.
    void PaintAll(TReportCanvas& canvas, TReportProgress* progress = nullptr) const;

    // Called on the building thread when more pages have become known, and when the index is
    // complete.
    std::function<void()> Changed;

private:
    TReportHeading HeadingToDraw() const;
    void Store(const TRowTexts& row);
    TRowTexts RowAt(int row) const;

    const TReportLayout& layout_;
    const TReportHeading heading_;
    QPaintDevice& device_;
    const int columns_;

    mutable std::mutex mutex_;
    // The cells' texts, then whether the row opens a group, then the group's heading.
    TCompactRows rows_;
    // Where each page from the second on begins.
    std::vector<TReportPageStart> starts_;
    bool complete_ = false;
    std::atomic<bool> stopped_{false};
};
