#pragma once

#include "PdfFile.h"
#include "ReportCanvas.h"

#include <QBuffer>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRawFont>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TPdfFont;
class TPdfFontFace;
class TReportGlyphs;

// What a PDF tells about itself.
struct TPdfDocumentInfo {
    QString title;
    QString creator;
    QDateTime created;
};

// A report's pages written as a PDF directly, page after page: each row's cells in one text
// object, in the order they are read, their glyphs named by number in fonts embedded as subsets
// with the map back to characters. The pages are laid out on a PDF device of Qt's that is never
// painted on, so that every measure and place is that of Qt's PDF engine. A page's content is
// compressed and written when it is complete, so that memory does not grow with the pages.
class TReportPdfCanvas : public TReportCanvas {
public:
    // Raises Exception when the device cannot be written.
    TReportPdfCanvas(QIODevice& device, const QPageLayout& page, TPdfDocumentInfo info);
    ~TReportPdfCanvas() override;

    // Whether every one of `fonts` can be embedded on such pages.
    static bool Embeds(const QList<QFont>& fonts, const QPageLayout& page);

    QPaintDevice& Device() override { return measuring_; }
    void DrawGlyphs(TReportGlyphs& glyphs, const TGlyphLine& line, QPointF origin) override;
    void DrawText(const QFont& font, QPointF origin, const QString& text) override;
    void DrawLine(QPointF from, QPointF to, double width) override;
    bool NewPage() override;
    void Finish() override;
    bool DefersPageCount() const override { return true; }
    void DrawPageCount(TReportGlyphs& glyphs, QPointF origin) override;
    bool BeginSamePart(TSamePart part) override;
    void EndSamePart() override;

private:
    // The form's frame: the whole page around the origin, in the device's units.
    QByteArray FormBox() const;
    // A form of the document's resources, `content` its drawing.
    void WriteForm(int object, std::string content);
    // Draws a form kept under `name`, as a page's content draws it, outside a text object.
    void DrawForm(QByteArrayView name);
    // The number of pages, written once as a form that every page draws.
    void WritePageCount();
    // The font as embedded; nullptr when it cannot be.
    TPdfFont* FontOf(const QRawFont& font);
    TPdfFont* FontOf(TReportGlyphs& glyphs);
    // Room at the end of the page's content for that many bytes, and the end of what was written
    // there.
    char* Room(size_t bytes);
    void Done(const char* end);
    // Puts the text position at a glyph's origin, in the text object of its baseline. These
    // write at out and return the end of what they wrote.
    char* MoveTo(char* out, QPointF origin, double baseline);
    char* SelectFont(char* out, TPdfFont& font);
    char* EndText(char* out);
    void EndText();
    // A glyph of a font that is not embedded, as its outline.
    void FillGlyph(const QRawFont& font, unsigned glyph, QPointF origin);
    void StartPage();
    void FinishPage();

    QBuffer nowhere_;
    QPdfWriter measuring_;
    TPdfDocumentInfo info_;
    QByteArray mediaBox_;
    // From the device's units, from the top left corner of its page's paint area, to PDF points.
    QByteArray deviceToPoints_;
    TPdfFile file_;
    const int pagesObject_;
    const int resourcesObject_;
    std::vector<int> pages_;

    QMap<QString, std::shared_ptr<TPdfFontFace>> faces_;
    QMap<QString, std::shared_ptr<TPdfFont>> fonts_;
    std::vector<std::pair<const TReportGlyphs*, TPdfFont*>> glyphFonts_;
    const TReportGlyphs* lastGlyphs_ = nullptr;
    TPdfFont* lastGlyphsFont_ = nullptr;

    std::string content_;
    bool inText_ = false;
    double textBaseline_ = 0;
    QPointF lineStart_;
    TPdfFont* currentFont_ = nullptr;
    double lineWidth_ = -1;
    int pageCountForm_ = 0;
    TReportGlyphs* pageCountGlyphs_ = nullptr;
    // The forms of the parts that every page draws alike, by part; where the part being kept
    // began in the content.
    QMap<TSamePart, int> sameParts_;
    std::optional<TSamePart> keeping_;
    size_t keptFrom_ = 0;
};
