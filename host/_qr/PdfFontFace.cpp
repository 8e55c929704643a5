/*
 * Turns a Qt font into an embedded TrueType subset. FaceOf rebuilds the font from its tables with
 * HarfBuzz and turns away those whose look the outlines alone would not give. Glyphs are then
 * marked in used_ as text is laid out, and Write makes the name tag, the subset, the descriptor's
 * box and the map back to characters from those marks. A glyph marked after Write is therefore
 * missing from the file.
 */
#include "PdfFontFace.h"

#include "PdfFile.h"
#include "PdfSyntax.h"
#include "_rtl/Exceptions.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <QCryptographicHash>

#include <algorithm>

namespace {

// What a TrueType face needs in a PDF: outlines, metrics, their hints and names. The layout
// tables stay out: the PDF holds glyphs already laid out.
constexpr const char* embeddedTables[] = {"head", "hhea", "maxp", "OS/2", "hmtx", "cmap", "loca",
                                          "glyf", "cvt ", "fpgm", "prep", "gasp", "name", "post"};
// A font with CFF outlines has no "loca" or "glyf" and is turned away by this list.
constexpr const char* requiredTables[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf"};

// Reads exactly four characters, which is why "cvt " carries its trailing space.
hb_tag_t TagOf(const char* name) {
    return HB_TAG(name[0], name[1], name[2], name[3]);
}

// Pads but does not cut: 65 gives 0041.
QByteArray Hex4(unsigned value) {
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

} // namespace

// The caller owns the face returned; nullptr means that the font cannot be embedded faithfully.
hb_face_t* TPdfFontFace::FaceOf(const QRawFont& font) {
    for (const char* table : requiredTables)
        if (font.fontTable(table).isEmpty())
            return nullptr;
    hb_face_t* builder = hb_face_builder_create();
    for (const char* table : embeddedTables) {
        const QByteArray data = font.fontTable(table);
        if (data.isEmpty())
            continue;
        // Duplicated because the table's bytes live only for this turn of the loop, while the
        // builder needs them until the whole is put together.
        hb_blob_t* blob = hb_blob_create(data.constData(), unsigned(data.size()), HB_MEMORY_MODE_DUPLICATE,
                                         nullptr, nullptr);
        hb_face_builder_add_table(builder, TagOf(table), blob);
        hb_blob_destroy(blob);
    }
    // The builder only gathers tables; its blob is the complete font file, from which an ordinary
    // face is made. That face holds its own reference, so the local one is dropped.
    hb_blob_t* whole = hb_face_reference_blob(builder);
    hb_face_destroy(builder);
    hb_face_t* face = hb_face_create(whole, 0);
    hb_blob_destroy(whole);

    hb_font_t* styled = hb_font_create(face);
    // A bold font over a face that says less than 600 is thickened only when drawn, and its
    // embedded outlines would come out regular: weight 700 over a face of 400 is turned away. The
    // slant below follows the same reasoning.
    const bool madeBold =
        font.weight() >= QFont::DemiBold && hb_style_get_value(styled, HB_STYLE_TAG_WEIGHT) < 600;
    const bool madeItalic =
        font.style() != QFont::StyleNormal && hb_style_get_value(styled, HB_STYLE_TAG_SLANT_ANGLE) == 0;
    // A bitmap font may come with a "glyf" table of empty outlines, which would show nothing.
    bool outlined = false;
    // One visible outline among the three is enough; a font that has none of these characters is
    // turned away too.
    for (const hb_codepoint_t character : {U'H', U'x', U'0'}) {
        hb_codepoint_t glyph = 0;
        hb_glyph_extents_t extents{};
        if (hb_font_get_nominal_glyph(styled, character, &glyph) &&
            hb_font_get_glyph_extents(styled, glyph, &extents) && extents.width > 0) {
            outlined = true;
            break;
        }
    }
    hb_font_destroy(styled);
    if (madeBold || madeItalic || !outlined) {
        hb_face_destroy(face);
        return nullptr;
    }
    return face;
}

// Builds the whole face just to test it, so it costs as much as From. Destroying a null face does
// nothing.
bool TPdfFontFace::Embeddable(const QRawFont& font) {
    hb_face_t* face = FaceOf(font);
    hb_face_destroy(face);
    return face != nullptr;
}

// A refused font returns before any object number is reserved; a number left unwritten would make
// TPdfFile::Finish raise.
std::unique_ptr<TPdfFontFace> TPdfFontFace::From(const QRawFont& font, TPdfFile& file) {
    hb_face_t* face = FaceOf(font);
    if (!face)
        return nullptr;
    return std::unique_ptr<TPdfFontFace>(new TPdfFontFace(face, file));
}

// Takes over the face, which the destructor releases. The numbers reserved here let fonts refer to
// the descriptor and the map early, and oblige the caller to call Write before the file is
// finished.
TPdfFontFace::TPdfFontFace(hb_face_t* face, TPdfFile& file)
    : face_(face)
    , font_(hb_font_create(face))
    , used_(hb_face_get_glyph_count(face), 0)
    , descriptor_(file.Reserve())
    , fontFile_(file.Reserve())
    , toUnicode_(file.Reserve()) {
    // Metrics in the face's own units.
    const int unitsPerEm = int(hb_face_get_upem(face));
    hb_font_set_scale(font_, unitsPerEm, unitsPerEm);
    // The glyph every font has, shown for what it lacks.
    if (!used_.empty())
        used_[0] = 1;
}

TPdfFontFace::~TPdfFontFace() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
}

QByteArray TPdfFontFace::Subset() const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        throw std::bad_alloc();
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (unsigned glyph = 0; glyph < used_.size(); ++glyph)
        if (used_[glyph])
            hb_set_add(glyphs, glyph);
    // The page streams name glyphs by their numbers in the whole face.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(face_, input);
    hb_subset_input_destroy(input);
    if (!subset)
        throw Exception(QStringLiteral("Não foi possível incluir a fonte no PDF do relatório."));
    // The bytes are copied while the blob lives, as data points into it.
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray bytes(data, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return bytes;
}

// Each glyph used back to its character: the lowest code point that the face's character map
// gives the glyph, as Qt's PDF engine maps it.
QByteArray TPdfFontFace::ToUnicodeMap() const {
    std::vector<hb_codepoint_t> characterOf(used_.size(), HB_SET_VALUE_INVALID);
    hb_set_t* characters = hb_set_create();
    hb_face_collect_unicodes(face_, characters);
    // Starting from the invalid value makes the set give its lowest member first and then climb.
    // The first character found for a glyph is thus the lowest, and the check below keeps later
    // ones out: a glyph shared by U+0020 and U+00A0 maps to 0020.
    for (hb_codepoint_t character = HB_SET_VALUE_INVALID; hb_set_next(characters, &character);) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font_, character, &glyph) && glyph < used_.size() && used_[glyph] &&
            characterOf[glyph] == HB_SET_VALUE_INVALID)
            characterOf[glyph] = character;
    }
    hb_set_destroy(characters);

    QByteArrayList entries;
    // Glyph 0 stands for missing characters, so it has no text to map to.
    for (unsigned glyph = 1; glyph < characterOf.size(); ++glyph) {
        const hb_codepoint_t character = characterOf[glyph];
        // A glyph reached only by layout, such as a ligature, may have no character and gets no
        // entry.
        if (character == HB_SET_VALUE_INVALID)
            continue;
        QByteArray units;
        // A character beyond U+FFFF becomes two UTF-16 units: U+1F600 gives D83DDE00.
        const char32_t code = character;
        for (const QChar unit : QString::fromUcs4(&code, 1))
            units += Hex4(unit.unicode());
        entries << '<' + Hex4(glyph) + "> <" + units + '>';
    }
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A block holds at most 100 entries.
    for (qsizetype from = 0; from < entries.size(); from += 100) {
        // The last block is shorter: 250 entries make blocks of 100, 100 and 50.
        const QByteArrayList block = entries.mid(from, 100);
        map += QByteArray::number(block.size()) + " beginbfchar\n" + block.join('\n') + "\nendbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Reads baseFont_, so Write sets the name first. Lengths go from face units to thousandths of the
// em: at 2048 units per em, 1024 becomes 500.
QByteArray TPdfFontFace::Descriptor() const {
    const double toThousandths = 1000.0 / double(hb_face_get_upem(face_));
    const auto metric = [&](hb_ot_metrics_tag_t tag, hb_position_t fallback) {
        hb_position_t value = 0;
        return double(hb_ot_metrics_get_position(font_, tag, &value) ? value : fallback) * toThousandths;
    };
    // The fallbacks are divided here because metric multiplies them again: 800 at 2048 units per
    // em is passed as 1638 units.
    const double ascent = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, 800 / toThousandths);
    const double descent = metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -200 / toThousandths);
    const double capHeight = metric(HB_OT_METRICS_TAG_CAP_HEIGHT, hb_position_t(ascent / toThousandths));
    // The box of the glyphs used: that of the whole face would need its every outline.
    double left = 0, bottom = 0, right = 0, top = 0;
    for (unsigned glyph = 0; glyph < used_.size(); ++glyph) {
        hb_glyph_extents_t extents{};
        if (!used_[glyph] || !hb_font_get_glyph_extents(font_, glyph, &extents))
            continue;
        left = std::min(left, double(extents.x_bearing));
        right = std::max(right, double(extents.x_bearing + extents.width));
        // HarfBuzz measures from the top down, so height is negative: a bearing of 1400 with a
        // height of -1420 puts the bottom at -20.
        top = std::max(top, double(extents.y_bearing));
        bottom = std::min(bottom, double(extents.y_bearing + extents.height));
    }
    const float weight = hb_style_get_value(font_, HB_STYLE_TAG_WEIGHT);
    const float slant = hb_style_get_value(font_, HB_STYLE_TAG_SLANT_ANGLE);
    using PdfSyntax::Number;
    // Flags 4: symbolic, as the glyphs are named by number rather than by a standard encoding.
    return "<</Type/FontDescriptor/FontName" + PdfSyntax::Name(baseFont_) + "/Flags 4/FontBBox[" +
           Number(left * toThousandths, 0) + ' ' + Number(bottom * toThousandths, 0) + ' ' +
           Number(right * toThousandths, 0) + ' ' + Number(top * toThousandths, 0) + "]/ItalicAngle " +
           Number(slant, 1) + "/Ascent " + Number(ascent, 0) + "/Descent " + Number(descent, 0) +
           "/CapHeight " + Number(capHeight, 0) + "/StemV " + Number(weight >= 600 ? 120 : 80, 0) +
           "/FontFile2 " + QByteArray::number(fontFile_) + " 0 R>>";
}

// The name comes first, as both the descriptor and the fonts that use this face repeat it.
void TPdfFontFace::Write(TPdfFile& file) {
    char name[128] = {};
    // Goes in as the buffer's size and comes back as the name's length, 0 when the face has no
    // such name.
    unsigned length = sizeof name;
    hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
    QByteArray postScriptName(name, qsizetype(length));
    if (postScriptName.isEmpty())
        postScriptName = "Fonte";
    // The tag tells subsets of one face apart; made from the glyphs, the same glyphs give the
    // same tag.
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(used_.data(), qsizetype(used_.size())),
                                                       QCryptographicHash::Sha1);
    QByteArray tag;
    // The unsigned cast keeps the remainder from going negative: a byte of 27 gives B.
    for (int i = 0; i < 6; ++i)
        tag += char('A' + static_cast<unsigned char>(digest[i]) % 26);
    baseFont_ = tag + '+' + postScriptName;

    const QByteArray subset = Subset();
    // /Length1 is the size before compression; WriteStream adds the compressed /Length itself.
    file.WriteStream(fontFile_, "/Length1 " + QByteArray::number(subset.size()), subset.toStdString());
    file.WriteObject(descriptor_, Descriptor());
    file.WriteStream(toUnicode_, QByteArray(), ToUnicodeMap().toStdString());
}
