#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>

// A line of text put into a font's glyphs, side by side.
struct TGlyphLine {
    QList<quint32> glyphs;
    // Each glyph's advance as the font has it, which the line's width adds up as drawText does.
    QList<double> advances;
    // Each glyph's advance on the grid of positions, which the glyphs are placed by.
    QList<double> steps;
    double width = 0;
};

// The glyphs of one font on one device, each character looked up once for the whole report,
// and the lines put into them that wait to go out together. drawText itemizes, shapes and
// looks up every text anew and sends each one to the device on its own, which is most of the
// cost of a long report; a report's texts need none of it: without shaping, a text's glyphs
// are its characters' glyphs with their own advances (no ligature, no kerning), which is how
// drawText lays them out too.
class TReportGlyphs {
public:
    // positionStep: the grid, in device units, that the glyphs' positions are put on.
    TReportGlyphs(const QFont& deviceFont, double positionStep);

    // Puts the text into glyphs, its white space collapsed as QString::simplified() does; false
    // when one of its characters needs what drawText does (no glyph in this font, a control,
    // combining or right-to-left character).
    bool Lay(QStringView text, TGlyphLine& line);
    // Cuts a line that is wider than width as QFontMetricsF::elidedText(Qt::ElideRight) does: as
    // many glyphs as fit before "…", a single one left whole. False when the font has no "…".
    bool Elide(TGlyphLine& line, double width);
    // Adds a line, its baseline starting at origin, to the glyphs that wait.
    void Queue(const TGlyphLine& line, QPointF origin);
    // Draws the glyphs that wait as one run.
    void Flush(QPainter& painter);

    const QRawFont& RawFont() const { return font_; }
    // Where a line that starts at origin is put: on the grid of positions.
    QPointF Snapped(QPointF origin) const { return QPointF(Snapped(origin.x()), Snapped(origin.y())); }

private:
    struct TGlyph {
        // 0 when the character is left to drawText.
        quint32 index = 0;
        double advance = 0;
        double step = 0;
    };

    static void Append(TGlyphLine& line, const TGlyph& glyph);
    const TGlyph& GlyphOf(char16_t character) {
        return character < latin1_.size() ? latin1_[character] : OtherGlyph(character);
    }
    const TGlyph& OtherGlyph(char16_t character);
    TGlyph LookUp(char16_t character) const;
    double Snapped(double position) const;

    QRawFont font_;
    double positionStep_;
    std::array<TGlyph, 256> latin1_;
    QHash<char16_t, TGlyph> others_;
    QList<quint32> queuedGlyphs_;
    QList<QPointF> queuedPositions_;
};
