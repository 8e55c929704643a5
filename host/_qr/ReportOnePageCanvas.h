#pragma once

#include "ReportCanvas.h"

// Lays pages out on a device as another canvas would and passes on the drawing of one of them
// alone; with no canvas to pass it to, it only measures. The painter runs through the pages
// before and after the one wanted as it runs through any page, so that a page drawn by itself
// is the page that the whole document has in that place.
class TReportOnePageCanvas : public TReportCanvas {
public:
    // Measures on `device` and draws nothing.
    explicit TReportOnePageCanvas(QPaintDevice& device);
    // Passes on to `target` the drawing of page `page` alone; `firstPage` is the page under
    // way when the painting starts.
    TReportOnePageCanvas(TReportCanvas& target, int page, int firstPage);

    QPaintDevice& Device() override { return device_; }
    void DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) override;
    void DrawText(const QFont& font, QPointF origin, const QString& text) override;
    void DrawLine(QPointF from, QPointF to, double width) override;
    bool NewPage() override;
    void Finish() override;

private:
    bool Passes() const { return target_ && current_ == page_; }

    QPaintDevice& device_;
    TReportCanvas* target_ = nullptr;
    int page_ = 0;
    int current_ = 1;
};
