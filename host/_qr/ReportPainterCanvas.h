#pragma once

#include "ReportCanvas.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTransform>

// The pages drawn through QPainter on a device of Qt's: a printer, a preview's pictures, or Qt's
// own PDF engine. Glyph lines of one font wait and go out together as one glyph run, which costs
// Qt's engines far less than one call for each cell.
class TReportPainterCanvas : public TReportCanvas {
public:
    // Raises Exception when the device cannot be painted on.
    explicit TReportPainterCanvas(QPagedPaintDevice& device);
    // One page drawn on an image, as it is laid out on `layoutDevice`: `toImage` takes the
    // device's units to the image's pixels. The image takes the device's resolution, so that
    // fonts come out at the size they have on the device.
    TReportPainterCanvas(QPaintDevice& layoutDevice, QImage& image, const QTransform& toImage);

    QPaintDevice& Device() override { return device_; }
    void DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) override;
    void DrawText(const QFont& font, QPointF origin, const QString& text) override;
    void DrawLine(QPointF from, QPointF to, double width) override;
    bool NewPage() override;
    void Finish() override;
    void Abandon() override;

private:
    void FlushGlyphs();

    QPaintDevice& device_;
    // The device painted on, when it is one of pages.
    QPagedPaintDevice* pages_ = nullptr;
    QPainter painter_;
    // The font the painter has, so that a font is set only when it changes.
    const QFont* font_ = nullptr;
    TReportGlyphs* queuedGlyphs_ = nullptr;
};
