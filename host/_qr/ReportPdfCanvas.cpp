/*
 * Turns drawing calls into PDF operators gathered in content_, which holds one page at a time and
 * goes to file_ when the page ends. The constructor starts the first page, NewPage closes one and
 * opens the next, and Finish, called last, writes what depends on all of them: the page count, the
 * fonts, the resources and the page tree. Object numbers are reserved early so that pages can
 * refer to objects written later. inText_, currentFont_ and lineWidth_ mirror the state a PDF
 * reader will have at the end of content_, and code that writes operators must keep them in step.
 */
#include "ReportPdfCanvas.h"

#include "PdfFont.h"
#include "PdfFontFace.h"
#include "PdfSyntax.h"
#include "ReportGlyphs.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The most that the commands before a text's glyphs take: the end of a text object, the start of
// the next with its matrix, a move, a font, the string's brackets and the show.
constexpr size_t textCommandBytes = 64 + 4 * PdfSyntax::numberBytes;

// The device's resolution: that of Qt's PDF engine, whose places the pages keep.
constexpr int deviceDpi = 1200;

// With the size the key tells fonts apart, without it faces, so that one face serves all the sizes
// drawn from it.
QString FontKey(const QRawFont& font, bool withSize) {
    QString key = font.familyName() + u'\n' + font.styleName() + u'\n' + QString::number(font.weight()) +
                  u'\n' + QString::number(int(font.style()));
    if (withSize)
        key += u'\n' + QString::number(font.pixelSize());
    return key;
}

void Append(std::string& out, QByteArrayView bytes) {
    out.append(bytes.data(), size_t(bytes.size()));
}

// The resource name of a part's form.
QByteArray SamePartName(TReportCanvas::TSamePart part) {
    return "/S" + QByteArray::number(int(part));
}

} // namespace

// The page tree and the resources get their numbers before any page is written, because each page
// names both. They are reserved through file_, which must therefore stay declared before them.
TReportPdfCanvas::TReportPdfCanvas(QIODevice& device, const QPageLayout& page, TPdfDocumentInfo info)
    : measuring_(&nowhere_)
    , info_(std::move(info))
    , file_(device)
    , pagesObject_(file_.Reserve())
    , resourcesObject_(file_.Reserve()) {
    measuring_.setResolution(deviceDpi);
    measuring_.setPageLayout(page);
    const QRect full = page.fullRectPoints();
    const QRect paint = page.paintRectPixels(deviceDpi);
    mediaBox_ = "[0 0 " + QByteArray::number(full.width()) + ' ' + QByteArray::number(full.height()) + ']';
    // The device's y goes down the page, PDF's up.
    const double scale = 72.0 / deviceDpi;
    // The scale is 72 / 1200 = 0.06, negative for y. On a page 842 points high whose paint area
    // starts 600 units down, the device's y = 0 lands at 842 - 36 = 806 points, and y = 1000 at
    // 806 - 60 = 746.
    deviceToPoints_ = PdfSyntax::Number(scale, 4) + " 0 0 " + PdfSyntax::Number(-scale, 4) + ' ' +
                      PdfSyntax::Number(paint.left() * scale, 4) + ' ' +
                      PdfSyntax::Number(full.height() - paint.top() * scale, 4) + " cm\n";
    StartPage();
}

TReportPdfCanvas::~TReportPdfCanvas() = default;

// Measures on a device set up like the constructor's, so that the raw fonts examined are those the
// pages will draw with.
bool TReportPdfCanvas::Embeds(const QList<QFont>& fonts, const QPageLayout& page) {
    QBuffer nowhere;
    QPdfWriter measuring(&nowhere);
    measuring.setResolution(deviceDpi);
    measuring.setPageLayout(page);
    for (const QFont& font : fonts)
        if (!TPdfFontFace::Embeddable(QRawFont::fromFont(QFont(font, &measuring))))
            return false;
    return true;
}

// Finds or makes the embedded font. A failure is kept as a null entry, so it is tried once and
// later calls get nullptr at once. The maps own what they hold, which keeps the returned pointer
// good for the canvas's life.
TPdfFont* TReportPdfCanvas::FontOf(const QRawFont& font) {
    const QString key = FontKey(font, true);
    if (const auto known = fonts_.constFind(key); known != fonts_.constEnd())
        return known->get();
    const QString faceKey = FontKey(font, false);
    auto face = faces_.value(faceKey);
    // value() gives null both for a face not yet seen and for one that failed; contains() tells
    // them apart.
    if (!face && !faces_.contains(faceKey)) {
        face = TPdfFontFace::From(font, file_);
        faces_.insert(faceKey, face);
    }
    std::shared_ptr<TPdfFont> made;
    // fonts_ only grows, so its size gives a new name each time. Null entries count too and leave
    // gaps in the numbering.
    if (face)
        made = std::make_shared<TPdfFont>(*face, "F" + QByteArray::number(fonts_.size() + 1),
                                          font.pixelSize(), file_);
    fonts_.insert(key, made);
    return made.get();
}

// Glyph sets are known by address, so each must outlive its use by this canvas. The last one is
// remembered apart, as neighbouring cells often share it; its font may be nullptr, which is
// remembered just the same.
TPdfFont* TReportPdfCanvas::FontOf(TReportGlyphs& glyphs) {
    if (&glyphs == lastGlyphs_)
        return lastGlyphsFont_;
    const auto known = std::find_if(glyphFonts_.cbegin(), glyphFonts_.cend(),
                                    [&](const auto& pair) { return pair.first == &glyphs; });
    TPdfFont* font = known != glyphFonts_.cend() ? known->second : FontOf(glyphs.RawFont());
    if (known == glyphFonts_.cend())
        glyphFonts_.emplace_back(&glyphs, font);
    lastGlyphs_ = &glyphs;
    lastGlyphsFont_ = font;
    return font;
}

// A PDF page starts with a fresh graphics state, so the matrix and pen style are written again and
// nothing is carried over. The width of -1 matches no real line, which makes the first DrawLine
// write its own.
void TReportPdfCanvas::StartPage() {
    content_.clear();
    Append(content_, deviceToPoints_);
    // Qt's pens: square ends, bevelled joins.
    content_ += "2 J 2 j\n";
    inText_ = false;
    currentFont_ = nullptr;
    lineWidth_ = -1;
}

// Grows the content by an upper bound, and Done cuts it back to what was written: with 100 bytes
// used, Room(50) makes 150, and a writer that stops at 120 leaves 120. Nothing else may grow
// content_ in between, since that could move the buffer under the pointer.
char* TReportPdfCanvas::Room(size_t bytes) {
    const size_t used = content_.size();
    content_.resize(used + bytes);
    return content_.data() + used;
}

void TReportPdfCanvas::Done(const char* end) {
    content_.resize(size_t(end - content_.data()));
}

// A row's cells share their baseline: they go into one text object, which keeps them together
// and in their order for whoever reads the text back. The text matrix turns the device's
// downward y back up, so that the glyphs stand upright.
char* TReportPdfCanvas::MoveTo(char* out, QPointF origin, double baseline) {
    using PdfSyntax::Put;
    using PdfSyntax::PutNumber;
    // The comparison is with the baseline that opened the text object, not with the last text's,
    // so small differences cannot add up.
    if (inText_ && std::abs(baseline - textBaseline_) < 0.5) {
        // Td moves from the start of the previous string, not from its end: after one at x = 100,
        // a cell at x = 340 moves by 240. The y difference is taken the other way round because
        // the text matrix flips it.
        out = PutNumber(out, origin.x() - lineStart_.x());
        *out++ = ' ';
        out = PutNumber(out, lineStart_.y() - origin.y());
        out = Put(out, " Td\n");
    } else {
        // Text objects cannot nest, so the open one ends first. The font outlives it, being part
        // of the graphics state, and currentFont_ stays as it is.
        out = EndText(out);
        out = Put(out, "BT\n1 0 0 -1 ");
        out = PutNumber(out, origin.x());
        *out++ = ' ';
        out = PutNumber(out, origin.y());
        out = Put(out, " Tm\n");
        inText_ = true;
        textBaseline_ = baseline;
    }
    lineStart_ = origin;
    return out;
}

// The size goes out in the device's units; the page's matrix brings it to points.
char* TReportPdfCanvas::SelectFont(char* out, TPdfFont& font) {
    if (&font == currentFont_)
        return out;
    *out++ = '/';
    for (const char byte : font.ResourceName())
        *out++ = byte;
    *out++ = ' ';
    out = PdfSyntax::PutNumber(out, font.PixelSize());
    currentFont_ = &font;
    return PdfSyntax::Put(out, " Tf\n");
}

char* TReportPdfCanvas::EndText(char* out) {
    if (!inText_)
        return out;
    inText_ = false;
    return PdfSyntax::Put(out, "ET\n");
}

// Takes its own room, so it must not be called while a pointer from Room is in use; the overload
// above is for that.
void TReportPdfCanvas::EndText() {
    Done(EndText(Room(textCommandBytes)));
}

// The glyphs move by the steps they were laid out with, which the font's widths carry: one
// string shows the whole cell.
void TReportPdfCanvas::DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) {
    const QPointF start = glyphs.Snapped(origin);
    TPdfFont* font = FontOf(glyphs);
    // Without an embedded font each glyph is filled as an outline and the steps are added up by
    // hand: steps of 600 and 550 put the third glyph 1150 units after the first.
    if (!font) {
        QPointF at = start;
        for (qsizetype i = 0; i < line.glyphs.size(); ++i) {
            FillGlyph(glyphs.RawFont(), line.glyphs[i], at);
            at.rx() += line.steps[i];
        }
        return;
    }
    const qsizetype count = line.glyphs.size();
    // The room covers the commands and the widest form of every glyph, so the writers below need
    // not check for space. line.steps must have an entry for each glyph.
    char* out = Room(textCommandBytes + size_t(count) * PdfSyntax::glyphBytes);
    out = SelectFont(MoveTo(out, start, start.y()), *font);
    *out++ = '(';
    const quint32* glyph = line.glyphs.constData();
    const double* step = line.steps.constData();
    for (qsizetype i = 0; i < count; ++i)
        out = PdfSyntax::PutGlyph(out, font->Show(glyph[i], step[i]));
    Done(PdfSyntax::Put(out, ")Tj\n"));
}

// Laid out as QPainter::drawText lays it out (in the application's direction, shaped, with other
// fonts for what the font lacks), each glyph put where the layout puts it.
void TReportPdfCanvas::DrawText(const QFont& font, QPointF origin, const QString& text) {
    QTextLayout layout(text, font, &measuring_);
    QTextOption option;
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    // The line is given no width, so endLayout lets it take the whole text; its ascent and glyph
    // runs can be read only after that.
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // Positions in the layout count from the top of the line, while origin is on the baseline:
    // with an ascent of 150 and a baseline at 1000, the top is 850 and a glyph at 150 comes back
    // to 1000.
    const QPointF top(origin.x(), origin.y() - line.ascent());
    // The line's runs come item by item from left to right, as drawText sends them; the layout's
    // own would come merged by font and direction.
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        TPdfFont* pdfFont = FontOf(raw);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF at = top + positions[i];
            if (!pdfFont) {
                FillGlyph(raw, glyphs[i], at);
                continue;
            }
            // Each glyph gets its own move and string. The baseline passed is the text's, not the
            // glyph's, so that a raised or lowered mark stays in the same text object.
            char* out = SelectFont(MoveTo(Room(textCommandBytes), at, origin.y()), *pdfFont);
            *out++ = '(';
            out = PdfSyntax::PutGlyph(out, pdfFont->Place(glyphs[i], advances.value(i).x()));
            Done(PdfSyntax::Put(out, ")Tj\n"));
        }
    }
}

void TReportPdfCanvas::FillGlyph(const QRawFont& font, unsigned glyph, QPointF origin) {
    const QPainterPath outline = font.pathForGlyph(glyph).translated(origin);
    // A blank glyph, such as a space, returns before EndText and so does not split the text
    // object. Path operators are not allowed inside one.
    if (outline.isEmpty())
        return;
    EndText();
    const auto point = [&](const QPainterPath::Element& element) {
        PdfSyntax::AppendNumber(content_, element.x);
        content_ += ' ';
        PdfSyntax::AppendNumber(content_, element.y);
        content_ += ' ';
    };
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        point(element);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            content_ += "m\n";
            break;
        case QPainterPath::LineToElement:
            content_ += "l\n";
            break;
        // Qt keeps a curve as three elements: this one, already written, is the first control
        // point, and the next two are the second control point and the end. Both are consumed
        // here, before the operator that takes all six numbers.
        case QPainterPath::CurveToElement:
            point(outline.elementAt(++i));
            point(outline.elementAt(++i));
            content_ += "c\n";
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    content_ += outline.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
}

void TReportPdfCanvas::DrawLine(QPointF from, QPointF to, double width) {
    EndText();
    if (width != lineWidth_) {
        PdfSyntax::AppendNumber(content_, width, 3);
        content_ += " w\n";
        lineWidth_ = width;
    }
    PdfSyntax::AppendNumber(content_, from.x());
    content_ += ' ';
    PdfSyntax::AppendNumber(content_, from.y());
    content_ += " m ";
    PdfSyntax::AppendNumber(content_, to.x());
    content_ += ' ';
    PdfSyntax::AppendNumber(content_, to.y());
    content_ += " l S\n";
}

// The page joins pages_ only once written; the order of that list is the order of the pages, and
// its size their count. content_ is moved away here, so it takes a new string from file_.
void TReportPdfCanvas::FinishPage() {
    EndText();
    const int contents = file_.Reserve();
    const int page = file_.Reserve();
    file_.WriteStream(contents, QByteArray(), std::move(content_));
    content_ = file_.Buffer();
    file_.WriteObject(page, "<</Type/Page/Parent " + QByteArray::number(pagesObject_) + " 0 R/MediaBox" +
                                mediaBox_ + "/Resources " + QByteArray::number(resourcesObject_) +
                                " 0 R/Contents " + QByteArray::number(contents) + " 0 R>>");
    pages_.push_back(page);
}

// A form is clipped to its box. The negative half leaves room for drawing left of or above the
// origin: a page of 9000 by 12000 units gives -9000 -12000 9000 12000.
QByteArray TReportPdfCanvas::FormBox() const {
    const QRect full = QPageLayout(measuring_.pageLayout()).fullRectPixels(deviceDpi);
    return "[" + QByteArray::number(-full.width()) + ' ' + QByteArray::number(-full.height()) + ' ' +
           QByteArray::number(full.width()) + ' ' + QByteArray::number(full.height()) + ']';
}

void TReportPdfCanvas::WriteForm(int object, std::string content) {
    file_.WriteStream(object,
                      "/Type/XObject/Subtype/Form/BBox" + FormBox() + "/Resources " +
                          QByteArray::number(resourcesObject_) + " 0 R",
                      std::move(content));
}

void TReportPdfCanvas::DrawForm(QByteArrayView name) {
    Append(content_, name);
    content_ += " Do\n";
}

// The part goes into a form of its own, drawn by this page and the next ones: a long report
// writes its heading once rather than on each of its pages. The form starts from no text object,
// font or line width of the page's, and the page knows none of its own after it.
bool TReportPdfCanvas::BeginSamePart(TSamePart part) {
    EndText();
    // False tells the caller that the part is already drawn and must not be drawn again. The
    // page's font and width stay known, since a form restores the graphics state when it ends.
    if (sameParts_.contains(part)) {
        DrawForm(SamePartName(part));
        return false;
    }
    keeping_ = part;
    keptFrom_ = content_.size();
    currentFont_ = nullptr;
    lineWidth_ = -1;
    return true;
}

// Moves what was drawn since BeginSamePart out of the page: if the content grew from 2000 bytes to
// 5000, the last 3000 become the form and the page keeps 2000 and a call to it. EndText runs first
// so that the form closes its own text object. Without a part being kept, nothing happens.
void TReportPdfCanvas::EndSamePart() {
    if (!keeping_)
        return;
    EndText();
    const int form = file_.Reserve();
    WriteForm(form, content_.substr(keptFrom_));
    content_.resize(keptFrom_);
    sameParts_.insert(*keeping_, form);
    DrawForm(SamePartName(*keeping_));
    keeping_.reset();
    currentFont_ = nullptr;
    lineWidth_ = -1;
}

// The total is unknown until the last page, so the page only calls a form whose number is reserved
// on first use. q and Q confine the shift to that call. The glyph set is used again in Finish and
// must live until then.
void TReportPdfCanvas::DrawPageCount(TReportGlyphs& glyphs, QPointF origin) {
    EndText();
    if (!pageCountForm_)
        pageCountForm_ = file_.Reserve();
    pageCountGlyphs_ = &glyphs;
    const QPointF at = glyphs.Snapped(origin);
    content_ += "q 1 0 0 1 ";
    PdfSyntax::AppendNumber(content_, at.x());
    content_ += ' ';
    PdfSyntax::AppendNumber(content_, at.y());
    content_ += " cm /PC Do Q\n";
}

// Drawn at the origin of the form, in the device's units that every page has set when it
// draws the form.
void TReportPdfCanvas::WritePageCount() {
    if (!pageCountForm_)
        return;
    // Called for the text state it resets. The page matrix it also writes is cleared, because the
    // form is drawn under the page's own and would otherwise be scaled twice.
    StartPage();
    content_.clear();
    TGlyphLine line;
    // If the digits cannot be laid out as glyphs, the form is still written, but empty, as the
    // pages already refer to it.
    if (pageCountGlyphs_->Lay(QString::number(qsizetype(pages_.size())), line))
        DrawGlyphs(*pageCountGlyphs_, line, QPointF(0, 0));
    EndText();
    WriteForm(pageCountForm_, std::move(content_));
    content_ = file_.Buffer();
}

bool TReportPdfCanvas::NewPage() {
    FinishPage();
    StartPage();
    return true;
}

void TReportPdfCanvas::Finish() {
    // The order matters: the last page must be in pages_ before the count is written, and the
    // count's digits must pass through their font before the fonts are written.
    FinishPage();
    WritePageCount();
    for (const auto& face : std::as_const(faces_))
        if (face)
            face->Write(file_);
    QByteArray fontList;
    for (const auto& font : std::as_const(fonts_)) {
        if (!font)
            continue;
        font->Write(file_);
        // Each entry begins with a slash, which separates it from the one before without a space.
        fontList += PdfSyntax::Name(font->ResourceName()) + ' ' + QByteArray::number(font->Object()) + " 0 R";
    }
    QByteArray formList =
        pageCountForm_ ? "/PC " + QByteArray::number(pageCountForm_) + " 0 R" : QByteArray();
    for (auto part = sameParts_.cbegin(); part != sameParts_.cend(); ++part)
        formList += SamePartName(part.key()) + ' ' + QByteArray::number(part.value()) + " 0 R";
    const QByteArray forms = formList.isEmpty() ? QByteArray() : "/XObject<<" + formList + ">>";
    file_.WriteObject(resourcesObject_, "<</Font<<" + fontList + ">>" + forms + "/ProcSet[/PDF/Text]>>");

    std::string kids;
    // Ten bytes hold a five-digit object number and the five characters after it; longer numbers
    // only make the string grow.
    kids.reserve(pages_.size() * 10);
    for (const int page : pages_) {
        kids += std::to_string(page);
        kids += " 0 R\n";
    }
    file_.WriteObject(pagesObject_, "<</Type/Pages/Count " + QByteArray::number(qsizetype(pages_.size())) +
                                        "/Kids[" + QByteArray::fromStdString(kids) + "]>>");
    const int catalog = file_.Reserve();
    file_.WriteObject(catalog, "<</Type/Catalog/Pages " + QByteArray::number(pagesObject_) + " 0 R>>");
    const int info = file_.Reserve();
    file_.WriteObject(info, "<</Title" + PdfSyntax::TextString(info_.title) + "/Creator" +
                                PdfSyntax::TextString(info_.creator) + "/Producer" +
                                PdfSyntax::TextString(info_.creator) + "/CreationDate" +
                                PdfSyntax::Date(info_.created) + ">>");
    file_.Finish(catalog, info);
}
