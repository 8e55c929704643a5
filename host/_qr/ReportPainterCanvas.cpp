/*
 * Draws a report's pages with one QPainter, opened by the constructor and closed by Finish. Glyph
 * lines are only queued in their TReportGlyphs; text, rules, a change of glyph set, a new page and
 * the end each flush them first, so that they reach the page they were meant for and keep their
 * order with what follows.
 */
#include "ReportPainterCanvas.h"

#include "ReportGlyphs.h"
#include "_rtl/Exceptions.h"

#include <QPaintEngine>
#include <QPrinter>

TReportPainterCanvas::TReportPainterCanvas(QPagedPaintDevice& device)
    : device_(device)
    , pages_(&device) {
    if (!painter_.begin(&device_))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
}

// pages_ stays null here, so NewPage answers false and Abandon aborts nothing: the canvas holds a
// single page.
TReportPainterCanvas::TReportPainterCanvas(QPaintDevice& layoutDevice, QImage& image,
                                           const QTransform& toImage)
    : device_(layoutDevice) {
    constexpr double inchesPerMetre = 1 / 0.0254;
    // Qt wants dots per metre: 1200 dpi comes to 1200 / 0.0254, rounded to 47244.
    image.setDotsPerMeterX(qRound(layoutDevice.logicalDpiX() * inchesPerMetre));
    image.setDotsPerMeterY(qRound(layoutDevice.logicalDpiY() * inchesPerMetre));
    if (!painter_.begin(&image))
        throw Exception(QStringLiteral("Não foi possível desenhar a página do relatório."));
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setTransform(toImage);
}

void TReportPainterCanvas::DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) {
    if (queuedGlyphs_ != &glyphs) {
        FlushGlyphs();
        queuedGlyphs_ = &glyphs;
    }
    glyphs.Queue(line, origin);
}

void TReportPainterCanvas::DrawText(const QFont& font, QPointF origin, const QString& text) {
    FlushGlyphs();
    // Fonts are told apart by address alone, so a font passed here must stay alive and unchanged
    // while the canvas draws.
    if (&font != font_) {
        painter_.setFont(font);
        font_ = &font;
    }
    painter_.drawText(origin, text);
}

void TReportPainterCanvas::DrawLine(QPointF from, QPointF to, double width) {
    FlushGlyphs();
    painter_.setPen(QPen(Qt::black, width));
    painter_.drawLine(from, to);
}

void TReportPainterCanvas::FlushGlyphs() {
    if (queuedGlyphs_)
        queuedGlyphs_->Flush(painter_);
    queuedGlyphs_ = nullptr;
}

bool TReportPainterCanvas::NewPage() {
    // The flush comes first, since the painter draws on the new page as soon as newPage returns.
    FlushGlyphs();
    return pages_ && pages_->newPage();
}

void TReportPainterCanvas::Finish() {
    FlushGlyphs();
    if (!painter_.end())
        throw Exception(QStringLiteral("Não foi possível concluir a impressão do relatório."));
}

// Ending the painter would send a printer the pages drawn so far. A preview's printer records
// pictures, which the preview drops when its dialog closes, and must not be aborted: the same
// printer prints for real when the user prints from the preview.
void TReportPainterCanvas::Abandon() {
    auto* printer = dynamic_cast<QPrinter*>(pages_);
    const QPaintEngine* engine = device_.paintEngine();
    if (printer && !(engine && engine->type() == QPaintEngine::Picture))
        printer->abort();
}
