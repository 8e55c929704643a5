#include "ReportGlyphs.h"

#include <QGlyphRun>

#include <cmath>

TReportGlyphs::TReportGlyphs(const QFont& deviceFont, double positionStep)
    : font_(QRawFont::fromFont(deviceFont))
    , positionStep_(positionStep) {
    for (char16_t character = 0; character < latin1_.size(); ++character)
        latin1_[character] = LookUp(character);
}

TReportGlyphs::TGlyph TReportGlyphs::LookUp(char16_t character) const {
    const QChar unicode(character);
    // drawText puts right-to-left letters in the reverse order and joins Arabic ones.
    const bool rightToLeft = unicode.direction() == QChar::DirR || unicode.direction() == QChar::DirAL;
    if (!unicode.isPrint() || unicode.isMark() || rightToLeft)
        return {};
    quint32 index = 0;
    int count = 1;
    if (!font_.glyphIndexesForChars(&unicode, 1, &index, &count) || count != 1 || index == 0)
        return {};
    QPointF advance;
    if (!font_.advancesForGlyphIndexes(&index, &advance, 1))
        return {};
    return {index, advance.x(), Snapped(advance.x())};
}

const TReportGlyphs::TGlyph& TReportGlyphs::OtherGlyph(char16_t character) {
    auto known = others_.constFind(character);
    if (known == others_.constEnd())
        known = others_.insert(character, LookUp(character));
    return *known;
}

// A text has at most one glyph for each of its characters: the lists are sized once and cut to
// what was laid, which spares a check and a possible growth on every glyph.
bool TReportGlyphs::Lay(QStringView text, TGlyphLine& line) {
    const qsizetype most = text.size();
    line.glyphs.resize(most);
    line.advances.resize(most);
    line.steps.resize(most);
    quint32* glyphs = line.glyphs.data();
    double* advances = line.advances.data();
    double* steps = line.steps.data();
    qsizetype count = 0;
    double width = 0;
    const auto put = [&](char16_t character) {
        const TGlyph& glyph = GlyphOf(character);
        glyphs[count] = glyph.index;
        advances[count] = glyph.advance;
        steps[count] = glyph.step;
        ++count;
        width += glyph.advance;
        return glyph.index != 0;
    };
    bool laid = true;
    bool spaceBefore = false;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // QChar::isSpace, with a short way for the letters, digits and signs of ASCII.
        if (code <= u' ' ? code == u' ' || (code >= u'\t' && code <= u'\r')
                         : code >= 0x80 && character.isSpace()) {
            spaceBefore = count > 0;
            continue;
        }
        if ((spaceBefore && !put(u' ')) || !put(character.unicode())) {
            laid = false;
            break;
        }
        spaceBefore = false;
    }
    line.glyphs.resize(count);
    line.advances.resize(count);
    line.steps.resize(count);
    line.width = width;
    return laid;
}

bool TReportGlyphs::Elide(TGlyphLine& line, double width) {
    // elidedText never cuts a single character, however narrow the room.
    if (line.glyphs.size() <= 1)
        return true;
    const TGlyph& ellipsis = GlyphOf(u'\u2026');
    if (ellipsis.index == 0)
        return false;
    const double room = width - ellipsis.advance;
    qsizetype kept = 0;
    double keptWidth = 0;
    if (room >= 0) {
        // The glyph that reaches the room goes, as with elidedText.
        while (kept + 1 < line.glyphs.size() && keptWidth + line.advances[kept] < room)
            keptWidth += line.advances[kept++];
    }
    line.glyphs.resize(kept);
    line.advances.resize(kept);
    line.steps.resize(kept);
    line.width = keptWidth;
    if (room >= 0)
        Append(line, ellipsis);
    return true;
}

void TReportGlyphs::Append(TGlyphLine& line, const TGlyph& glyph) {
    line.glyphs.append(glyph.index);
    line.advances.append(glyph.advance);
    line.steps.append(glyph.step);
    line.width += glyph.advance;
}

// The device writes every glyph's position, as the step from the glyph before: on a grid of
// whole numbers, with each character's advance on it too, the steps are short and the same for
// the same character, which the device's compression takes in far less time. A glyph is then off
// by a fraction of the grid for each character before it in its line: far less than a
// millimetre. Widths, and so elision and alignment, stay those of drawText.
double TReportGlyphs::Snapped(double position) const {
    return std::round(position / positionStep_) * positionStep_;
}

void TReportGlyphs::Queue(const TGlyphLine& line, QPointF origin) {
    const double y = Snapped(origin.y());
    double x = Snapped(origin.x());
    const qsizetype from = queuedGlyphs_.size();
    const qsizetype count = line.glyphs.size();
    queuedGlyphs_.resize(from + count);
    queuedPositions_.resize(from + count);
    quint32* glyphs = queuedGlyphs_.data() + from;
    QPointF* positions = queuedPositions_.data() + from;
    for (qsizetype i = 0; i < count; ++i) {
        glyphs[i] = line.glyphs[i];
        positions[i] = QPointF(x, y);
        x += line.steps[i];
    }
}

void TReportGlyphs::Flush(QPainter& painter) {
    if (queuedGlyphs_.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font_);
    run.setRawData(queuedGlyphs_.constData(), queuedPositions_.constData(), int(queuedGlyphs_.size()));
    painter.drawGlyphRun(QPointF(), run);
    queuedGlyphs_.clear();
    queuedPositions_.clear();
}
