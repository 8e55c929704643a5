/*
 * Drops every drawing call unless a target is set and the page counter, which only NewPage moves,
 * stands at the wanted page.
 */
#include "ReportOnePageCanvas.h"

TReportOnePageCanvas::TReportOnePageCanvas(QPaintDevice& device)
    : device_(device) {}

// A painter resumed on page 2 to draw page 3 stays silent until its NewPage.
TReportOnePageCanvas::TReportOnePageCanvas(TReportCanvas& target, int page, int firstPage)
    : device_(target.Device())
    , target_(&target)
    , page_(page)
    , current_(firstPage) {}

void TReportOnePageCanvas::DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) {
    if (Passes())
        target_->DrawGlyphs(glyphs, line, origin);
}

void TReportOnePageCanvas::DrawText(const QFont& font, QPointF origin, const QString& text) {
    if (Passes())
        target_->DrawText(font, origin, text);
}

void TReportOnePageCanvas::DrawLine(QPointF from, QPointF to, double width) {
    if (Passes())
        target_->DrawLine(from, to, width);
}

// The target is not told, so one page is all it gets.
bool TReportOnePageCanvas::NewPage() {
    ++current_;
    return true;
}

void TReportOnePageCanvas::Finish() {}
