#pragma once

#include <QByteArray>

#include <vector>

class TPdfFile;
class TPdfFontFace;

// A face at one size as a PDF font (Type 0, glyphs named by their two-byte numbers): the face's
// glyphs with the advances that the text was laid out with, which a viewer then moves by, so
// that a line of glyphs needs no position for each glyph.
class TPdfFont {
public:
    // pixelSize: the size the advances are given at.
    TPdfFont(TPdfFontFace& face, QByteArray resourceName, double pixelSize, TPdfFile& file);

    TPdfFontFace& Face() const { return face_; }
    const QByteArray& ResourceName() const { return resourceName_; }
    int Object() const { return object_; }
    double PixelSize() const { return pixelSize_; }

    // A glyph shown in a string, which the viewer moves on from by the glyph's width: its step,
    // in the size's units, as the line was laid out with it.
    // Returns the glyph to write: the one that the font shows for what it lacks when a number
    // is beyond its glyphs.
    unsigned Show(unsigned glyph, double step) {
        if (glyph >= stepped_.size())
            return 0;
        if (!stepped_[glyph])
            SetStep(glyph, step);
        return glyph;
    }
    // A glyph put in its own place, which its width does not move; its advance stands for its
    // width unless it is also shown in a string.
    unsigned Place(unsigned glyph, double advance);

    // Writes the font; the face is written on its own, and first.
    void Write(TPdfFile& file) const;

private:
    void SetStep(unsigned glyph, double step);
    QByteArray Widths() const;

    TPdfFontFace& face_;
    QByteArray resourceName_;
    double pixelSize_;
    int object_;
    int descendant_;
    // Each glyph's advance in thousandths of the size; negative for a glyph not used.
    std::vector<float> widths_;
    std::vector<char> stepped_;
};
