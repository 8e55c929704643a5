#pragma once

#include <QPointF>
#include <QString>

class QFont;
class QPaintDevice;
class TReportGlyphs;
struct TGlyphLine;

// What a report's pages are drawn on: a printer or a preview through QPainter, or a PDF written
// directly. The pages are laid out on Device(), in its units, whatever draws them; the drawing
// calls come in the order of the page's reading.
class TReportCanvas {
public:
    virtual ~TReportCanvas();

    // Its resolution and size are those of the pages; a canvas that draws on no device of Qt's
    // has one for measuring alone.
    virtual QPaintDevice& Device() = 0;
    // A line of glyphs of `glyphs`' font, its baseline starting at origin.
    virtual void DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) = 0;
    // A text that needs what QPainter::drawText does (shaping, right-to-left, another font for a
    // missing glyph), its baseline starting at origin.
    virtual void DrawText(const QFont& font, QPointF origin, const QString& text) = 0;
    virtual void DrawLine(QPointF from, QPointF to, double width) = 0;
    // Ends the page and starts the next; false when the device refused.
    virtual bool NewPage() = 0;
    // Ends the last page and the document. Raises Exception when that fails.
    virtual void Finish() = 0;
    // The run failed: nothing more is drawn, and nothing drawn so far may go out as if complete.
    virtual void Abandon() {}
    // Whether the canvas can put the number of pages on a page before it is known: a PDF refers
    // to it and writes it once, at the end.
    virtual bool DefersPageCount() const { return false; }
    // The number of pages of the document, in the glyphs of `glyphs`' font, its baseline starting
    // at origin; only on a canvas that defers it.
    virtual void DrawPageCount(TReportGlyphs& glyphs, QPointF origin);

    // A part that every page draws alike and in the same place: the heading, the foot's moment
    // of issue. The drawing between BeginSamePart and EndSamePart is the part's; a canvas may
    // keep the first page's drawing of it and put what it kept on the next pages, and then
    // answers false here, once it has drawn the part kept, and the caller draws nothing of it.
    enum class TSamePart { Heading, Issued };
    virtual bool BeginSamePart(TSamePart) { return true; }
    virtual void EndSamePart() {}
};
