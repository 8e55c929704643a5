/*
 * Builds bold BDF fonts in memory from a bitmap-only font file, one for each fixed size that
 * yields glyphs. Derive opens the file with FreeType and walks its strikes; boldStrike selects a
 * strike, which sets the size boldGlyph loads from, and gathers the glyph texts and their joint
 * box before writing the header that depends on both. Failures show as empty values: a glyph or
 * strike that fails is skipped, while a file that cannot be used gives an empty list.
 */
#include "BoldBitmapFace.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <memory>

namespace BoldBitmapFace {
namespace {

struct TLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct TFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using TLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, TLibraryDeleter>;
using TFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, TFaceDeleter>;

// A bitmap that FreeType allocated for us, freed with it.
class TOwnBitmap {
public:
    explicit TOwnBitmap(FT_Library library)
        : library_(library) {
        // Done first, so that the destructor has a valid empty bitmap to release even when nothing
        // was converted into it.
        FT_Bitmap_Init(&bitmap_);
    }
    ~TOwnBitmap() { FT_Bitmap_Done(library_, &bitmap_); }
    // A copy would share the pixel buffer and free it twice.
    TOwnBitmap(const TOwnBitmap&) = delete;
    TOwnBitmap& operator=(const TOwnBitmap&) = delete;
    FT_Bitmap* operator->() { return &bitmap_; }
    FT_Bitmap* get() { return &bitmap_; }

private:
    FT_Library library_;
    FT_Bitmap bitmap_;
};

// A text value of a BDF property: quotes inside are doubled.
QByteArray quoted(const char* text) {
    return '"' + QByteArray(text).replace('"', "\"\"") + '"';
}

// One glyph in BDF form, overstruck one pixel to the right, with the box its ink covers
// (x, y of the bottom left corner above the baseline, width, height).
struct TGlyph {
    QByteArray text;
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

// Empty text when the face cannot give the glyph.
TGlyph boldGlyph(FT_Library library, FT_Face face, FT_ULong character, FT_UInt glyphIndex, int pixelSize) {
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
        return {};
    // The slot belongs to the face and the next load overwrites it, so what is needed is copied
    // out here. Its advance is in 64ths of a pixel: 512 is 8 pixels and becomes 9.
    const FT_GlyphSlot slot = face->glyph;
    // The overstrike widens the advance as it widens the ink, so that letters keep their gaps.
    const int advance = int(slot->advance.x >> 6) + 1;
    TOwnBitmap bitmap(library);
    TGlyph glyph;
    // A glyph without ink, such as a space, keeps a zero box but is still written for its advance.
    // The strength 64 below is one pixel in 64ths.
    if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
        // One byte a pixel, whatever depth the strike has; then one pixel more to the right.
        if (FT_Bitmap_Convert(library, &slot->bitmap, bitmap.get(), 1) != 0 ||
            FT_Bitmap_Embolden(library, bitmap.get(), 64, 0) != 0)
            return {};
        glyph.width = int(bitmap->width);
        glyph.height = int(bitmap->rows);
        glyph.left = slot->bitmap_left;
        // The top is measured up from the baseline: a top of 9 with 12 rows gives -3, three rows
        // below it.
        glyph.bottom = slot->bitmap_top - glyph.height;
    }
    // Sets the ink threshold at half scale: with 2 levels a value of 1 is ink, with 256 levels 128
    // is and 127 is not. An unconverted bitmap has 0 levels and counts as 2.
    const int grays = bitmap->num_grays > 1 ? bitmap->num_grays : 2;

    QByteArray& text = glyph.text;
    text += "STARTCHAR U+" + QByteArray::number(qulonglong(character), 16).toUpper().rightJustified(4, '0') +
            '\n';
    text += "ENCODING " + QByteArray::number(qulonglong(character)) + '\n';
    // Thousandths of the font size: 9 pixels at size 16 give 562.
    text += "SWIDTH " + QByteArray::number(advance * 1000 / pixelSize) + " 0\n";
    text += "DWIDTH " + QByteArray::number(advance) + " 0\n";
    text += "BBX " + QByteArray::number(glyph.width) + ' ' + QByteArray::number(glyph.height) + ' ' +
            QByteArray::number(glyph.left) + ' ' + QByteArray::number(glyph.bottom) + '\n';
    text += "BITMAP\n";
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* pixels = bitmap->buffer + row * bitmap->pitch;
        // Each row fills whole bytes, leftmost pixel in the highest bit: 9 pixels take two bytes,
        // and the ninth sets 0x80 in the second.
        QByteArray bits((glyph.width + 7) / 8, '\0');
        for (int x = 0; x < glyph.width; ++x)
            if (pixels[x] != 0 && 2 * pixels[x] >= grays - 1)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        text += bits.toHex().toUpper() + '\n';
    }
    text += "ENDCHAR\n";
    return glyph;
}

// The maker's mark of an OpenType face, which the font list shows beside the family: the
// derived face carries it too, so that both weights are one family of one maker.
QByteArray foundryOf(FT_Face face) {
    // The table stays the face's property. Its vendor mark is four characters without a closing
    // null, hence the explicit length below.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!os2)
        return {};
    return QByteArray(reinterpret_cast<const char*>(os2->achVendID), sizeof os2->achVendID).trimmed();
}

// The bold font of one bitmap size of the face.
QByteArray boldStrike(FT_Library library, FT_Face face, int strike) {
    if (FT_Select_Size(face, strike) != 0)
        return {};
    // Adding 32 rounds 64ths to the nearest pixel: 1000 gives 16.
    const int pixelSize = int((face->available_sizes[strike].y_ppem + 32) >> 6);
    const int ascent = int(face->size->metrics.ascender >> 6);
    // FreeType's descender is negative below the baseline, BDF's is positive.
    const int descent = int(-face->size->metrics.descender >> 6);
    // boldGlyph divides by this size.
    if (pixelSize <= 0)
        return {};

    QByteArray glyphs;
    int count = 0;
    // Starting from zero keeps the origin inside the joint box, even when all ink lies to one side
    // of it.
    int left = 0, bottom = 0, right = 0, top = 0;
    FT_UInt glyphIndex = 0;
    // The end of the character map shows as glyph index 0, not as a character code.
    for (FT_ULong character = FT_Get_First_Char(face, &glyphIndex); glyphIndex != 0;
         character = FT_Get_Next_Char(face, character, &glyphIndex)) {
        const TGlyph glyph = boldGlyph(library, face, character, glyphIndex, pixelSize);
        // Skipped before counting, since CHARS must match the glyphs written.
        if (glyph.text.isEmpty())
            continue;
        glyphs += glyph.text;
        ++count;
        if (glyph.width > 0 && glyph.height > 0) {
            left = std::min(left, glyph.left);
            bottom = std::min(bottom, glyph.bottom);
            right = std::max(right, glyph.left + glyph.width);
            top = std::max(top, glyph.bottom + glyph.height);
        }
    }
    if (count == 0)
        return {};

    const QByteArray size = QByteArray::number(pixelSize);
    const QByteArray foundry = foundryOf(face);
    QByteArray font = "STARTFONT 2.1\n";
    // Hyphens separate the fields of this name, so those inside the foundry or family become
    // blanks. The appended 0 makes tenths of a point: 16 gives 160.
    font += "FONT -" + QByteArray(foundry).replace('-', ' ') + '-' +
            QByteArray(face->family_name).replace('-', ' ') + "-Bold-R-Normal--" + size + '-' + size +
            "0-72-72-P-0-ISO10646-1\n";
    font += "SIZE " + size + " 72 72\n";
    font += "FONTBOUNDINGBOX " + QByteArray::number(right - left) + ' ' + QByteArray::number(top - bottom) +
            ' ' + QByteArray::number(left) + ' ' + QByteArray::number(bottom) + '\n';
    QList<QByteArray> properties = {
        "FAMILY_NAME " + quoted(face->family_name),
        "WEIGHT_NAME \"Bold\"",
        "SLANT \"R\"",
        "SETWIDTH_NAME \"Normal\"",
        "PIXEL_SIZE " + size,
        "POINT_SIZE " + size + '0',
        "RESOLUTION_X 72",
        "RESOLUTION_Y 72",
        "SPACING \"P\"",
        "CHARSET_REGISTRY \"ISO10646\"",
        "CHARSET_ENCODING \"1\"",
        "FONT_ASCENT " + QByteArray::number(ascent),
        "FONT_DESCENT " + QByteArray::number(descent),
    };
    // Must come before the property count is written.
    if (!foundry.isEmpty())
        properties.prepend("FOUNDRY " + quoted(foundry.constData()));
    font += "STARTPROPERTIES " + QByteArray::number(properties.size()) + '\n';
    for (const QByteArray& property : properties)
        font += property + '\n';
    font += "ENDPROPERTIES\n";
    font += "CHARS " + QByteArray::number(count) + '\n';
    font += glyphs;
    font += "ENDFONT\n";
    return font;
}

} // namespace

QList<QByteArray> Derive(const QString& fontFile) {
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // FreeType reads from this buffer without copying it, so it must outlive the face. Locals are
    // destroyed in reverse order: face, library, then data.
    const QByteArray data = file.readAll();

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return {};
    const TLibrary library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(data.constData()),
                           FT_Long(data.size()), 0, &rawFace) != 0)
        return {};
    const TFace face(rawFace);
    // Outline fonts are turned away, and the Unicode map is required because boldStrike writes its
    // character codes as ISO10646 encodings.
    if (FT_IS_SCALABLE(face.get()) || face->num_fixed_sizes == 0 || !face->family_name ||
        FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0)
        return {};

    QList<QByteArray> fonts;
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
        const QByteArray font = boldStrike(library.get(), face.get(), strike);
        if (!font.isEmpty())
            fonts.append(font);
    }
    return fonts;
}

} // namespace BoldBitmapFace
