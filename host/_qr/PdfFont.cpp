/*
 * Gathers the advances of the glyphs that text at one size uses and writes them as a composite
 * font over a shared face. Show and Place fill the widths and mark the glyphs in the face, so
 * Write belongs after the last of them. The face is written earlier still, because its base font
 * name, used here, is settled only then.
 */
#include "PdfFont.h"

#include "PdfFile.h"
#include "PdfFontFace.h"
#include "PdfSyntax.h"

TPdfFont::TPdfFont(TPdfFontFace& face, QByteArray resourceName, double pixelSize, TPdfFile& file)
    : face_(face)
    , resourceName_(std::move(resourceName))
    , pixelSize_(pixelSize)
    , object_(file.Reserve())
    , descendant_(file.Reserve())
    , widths_(face.GlyphCount(), -1.0f)
    , stepped_(face.GlyphCount(), 0) {}

// Replaces a width that Place may have left, since a string moves on by this one. A step of 6 at
// size 12 gives 500.
void TPdfFont::SetStep(unsigned glyph, double step) {
    widths_[glyph] = float(step * 1000.0 / pixelSize_);
    stepped_[glyph] = 1;
    face_.Use(glyph);
}

// Leaves stepped_ unset, so a later Show can still put its step over this advance.
unsigned TPdfFont::Place(unsigned glyph, double advance) {
    if (glyph >= widths_.size())
        return 0;
    if (widths_[glyph] < 0) {
        widths_[glyph] = float(advance * 1000.0 / pixelSize_);
        face_.Use(glyph);
    }
    return glyph;
}

// "/W [3 [600 550] 17 [610]]": the glyphs used, in runs of consecutive numbers.
QByteArray TPdfFont::Widths() const {
    std::string out("/W[");
    for (unsigned glyph = 0; glyph < widths_.size();) {
        if (widths_[glyph] < 0) {
            ++glyph;
            continue;
        }
        out += std::to_string(glyph);
        out += '[';
        // Moves the outer loop's glyph on, so a run ends at the first unused glyph.
        for (bool first = true; glyph < widths_.size() && widths_[glyph] >= 0; ++glyph, first = false) {
            if (!first)
                out += ' ';
            PdfSyntax::AppendNumber(out, widths_[glyph], 3);
        }
        out += ']';
    }
    out += ']';
    return QByteArray::fromStdString(out);
}

void TPdfFont::Write(TPdfFile& file) const {
    const QByteArray baseFont = PdfSyntax::Name(face_.BaseFont());
    file.WriteObject(object_, "<</Type/Font/Subtype/Type0/BaseFont" + baseFont + "/Encoding/Identity-H" +
                                  "/DescendantFonts[" + QByteArray::number(descendant_) + " 0 R]/ToUnicode " +
                                  QByteArray::number(face_.ToUnicodeObject()) + " 0 R>>");
    // The identity map holds because the face's subset keeps the glyph numbers.
    file.WriteObject(descendant_, "<</Type/Font/Subtype/CIDFontType2/BaseFont" + baseFont +
                                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                                      "/FontDescriptor " +
                                      QByteArray::number(face_.DescriptorObject()) + " 0 R/DW 0" + Widths() +
                                      "/CIDToGIDMap/Identity>>");
}
