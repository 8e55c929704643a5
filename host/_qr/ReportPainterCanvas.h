#pragma once

#include "ReportCanvas.h"

#include <QPagedPaintDevice>
#include <QPainter>

// The pages drawn through QPainter on a device of Qt's: a printer, a preview's pictures, or Qt's
// own PDF engine. Glyph lines of one font wait and go out together as one glyph run, which costs
// Qt's engines far less than one call for each cell.
class TReportPainterCanvas : public TReportCanvas {
public:
    // Raises Exception when the device cannot be painted on.
    explicit TReportPainterCanvas(QPagedPaintDevice& device);

    QPaintDevice& Device() override { return device_; }
    void DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) override;
    void DrawText(const QFont& font, QPointF origin, const QString& text) override;
    void DrawLine(QPointF from, QPointF to, double width) override;
    bool NewPage() override;
    void Finish() override;
    void Abandon() override;

private:
    void FlushGlyphs();

    QPagedPaintDevice& device_;
    QPainter painter_;
    // The font the painter has, so that a font is set only when it changes.
    const QFont* font_ = nullptr;
    TReportGlyphs* queuedGlyphs_ = nullptr;
};
