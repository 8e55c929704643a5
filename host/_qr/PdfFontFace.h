#pragma once

#include <QByteArray>
#include <QRawFont>

#include <memory>
#include <vector>

class TPdfFile;
struct hb_face_t;
struct hb_font_t;

// A TrueType face embedded in a PDF as a subset of the glyphs used, with the map from glyphs
// back to characters that makes the text searchable and copiable. The face is taken from the
// tables of the font that Qt lays the text out with, so that its glyphs are the same; HarfBuzz
// puts the tables together and cuts the subset, keeping every glyph's number.
class TPdfFontFace {
public:
    // Whether `font` has TrueType outlines to embed (a bitmap font or a CFF one has not) of its
    // own weight and slant (Qt makes a bold or an italic from a lighter or upright face that has
    // none, whose own outlines would show lighter or upright).
    static bool Embeddable(const QRawFont& font);
    // The face of `font`, numbered in `file`; nullptr when it is not embeddable.
    static std::unique_ptr<TPdfFontFace> From(const QRawFont& font, TPdfFile& file);
    ~TPdfFontFace();
    TPdfFontFace(const TPdfFontFace&) = delete;
    TPdfFontFace& operator=(const TPdfFontFace&) = delete;

    unsigned GlyphCount() const { return unsigned(used_.size()); }
    void Use(unsigned glyph) { used_[glyph] = 1; }

    // The objects of the face, for the fonts that show it.
    int DescriptorObject() const { return descriptor_; }
    int ToUnicodeObject() const { return toUnicode_; }
    // "ABCDEF+PostScriptName": the subset's tag, made from the glyphs used, before the name. Known
    // only once Write has run.
    const QByteArray& BaseFont() const { return baseFont_; }

    // Writes the subset, its descriptor and the map to characters. Raises Exception when the
    // subset cannot be made.
    void Write(TPdfFile& file);

private:
    TPdfFontFace(hb_face_t* face, TPdfFile& file);
    // The face made of the font's tables; nullptr when it is not embeddable.
    static hb_face_t* FaceOf(const QRawFont& font);

    QByteArray Subset() const;
    QByteArray ToUnicodeMap() const;
    QByteArray Descriptor() const;

    hb_face_t* face_;
    hb_font_t* font_;
    std::vector<char> used_;
    int descriptor_;
    int fontFile_;
    int toUnicode_;
    QByteArray baseFont_;
};
