/*
 * Lays texts with TReportGlyphs and checks the result against what Qt's own text code gives for
 * the same font on the same in-memory PDF device. SetUp builds the font and the TReportGlyphs from
 * the test's parameter, and QtLineOf supplies Qt's glyphs and positions for comparison. One test
 * covers texts that Lay accepts, one those it must refuse, and one the shortening of a line to a
 * width. Elide works on a line that Lay has filled, so Lay has to succeed first.
 */
#include "_qr/ReportGlyphs.h"

#include "TestSupport.h"
#include "_vcl/SuiteFonts.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <vector>

#include <map>
#include <memory>
#include <ostream>

namespace {

// Far below a 1/64 of a device unit, the grid that Qt measures text on.
constexpr double tolerance = 1e-6;

// A text as Qt's own text path puts it on the device: its glyphs from left to right, each
// with its x position, and the fonts they come from.
struct TQtLine {
    // Parallel to `x`: the glyph at index i starts at x[i].
    QList<quint32> glyphs;
    QList<double> x;
    // One entry for each family used; a second one means that Qt took a glyph from another font.
    QStringList families;
};

// A font as the report pages set theirs up: the application's, or one of the suite's faces.
struct TPageFont {
    // Null stands for the application's font, for which SetUp neither loads the suite's faces nor
    // checks the family.
    const char* family;
    double points;
    bool bold;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages.
void PrintTo(const TPageFont& font, std::ostream* out) {
    *out << (font.family ? font.family : "aplicação") << ' ' << font.points << (font.bold ? " negrito" : "");
}

// A font on a PDF, with its glyphs.
class QrReportGlyphs : public ::testing::TestWithParam<TPageFont> {
protected:
    void SetUp() override {
        if (GetParam().family) {
            SuiteFonts::Load();
            font.setFamily(GetParam().family);
            REQUIRE_OR_SKIP(QFontDatabase::families().contains(GetParam().family),
                            GetParam().family + QStringLiteral(" is not installed (fonts-wine)"));
        }
        font.setPointSizeF(GetParam().points);
        font.setBold(GetParam().bold);
        // Keeps Qt from joining letters, so that "ffl" stays three glyphs and the glyph count can
        // match the character count.
        font.setStyleStrategy(QFont::PreferNoShaping);
        // The font has all its attributes by now: TReportGlyphs gets a copy, which later changes
        // to `font` would not reach.
        glyphs = std::make_unique<TReportGlyphs>(QFont(font, &writer), writer.logicalDpiX() / 1200.0);
        // The family that Qt really resolved. Qt substitutes another font without an error, so a
        // named face is checked here before glyphs are compared.
        family = QRawFont::fromFont(QFont(font, &writer)).familyName();
        if (GetParam().family) {
            ASSERT_EQ(family, GetParam().family);
        }
    }

    TQtLine QtLineOf(const QString& text) {
        QTextLayout layout(text, font, &writer);
        // No width is set on the line, so it takes the whole text without wrapping.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Sorts the glyphs of all runs from left to right, whatever order the runs come in. A
        // multimap keeps glyphs that share the same x.
        std::multimap<double, quint32> byX;
        TQtLine line;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            line.families << run.rawFont().familyName();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i)
                byX.emplace(positions[i].x(), indexes[i]);
        }
        for (const auto& [x, glyph] : byX) {
            line.x << x;
            line.glyphs << glyph;
        }
        line.families.removeDuplicates();
        return line;
    }

    // Where Lay's glyphs start, each after the advances of those before it.
    static QList<double> StartsOf(const TGlyphLine& line) {
        // Advances of 5, 7 and 4 give starts of 0, 5 and 12; the last advance moves no glyph.
        QList<double> starts;
        double x = 0;
        for (const double advance : line.advances) {
            starts << x;
            x += advance;
        }
        return starts;
    }

    // Declared before the writer, which holds a pointer to it, and so destroyed after it.
    QBuffer pdf;
    QPdfWriter writer{&pdf};
    QFont font = QGuiApplication::font();
    std::unique_ptr<TReportGlyphs> glyphs;
    QString family;
};

INSTANTIATE_TEST_SUITE_P(PageStyles, QrReportGlyphs,
                         ::testing::Values(TPageFont{nullptr, 14, true}, TPageFont{nullptr, 11, true},
                                           TPageFont{nullptr, 9, false}, TPageFont{nullptr, 9, true},
                                           TPageFont{"MS Sans Serif", 8, false},
                                           TPageFont{"Tahoma", 8, true}),
                         [](const auto& info) {
                             // GoogleTest wants unique names without spaces: "MS Sans Serif" at 8
                             // gives "MSSansSerif8pt", and the application's bold font at 14 gives
                             // "14ptNegrito".
                             return QStringLiteral("%1%2pt%3")
                                 .arg(QString(info.param.family).remove(' '))
                                 .arg(info.param.points)
                                 .arg(info.param.bold ? "Negrito" : "")
                                 .toStdString();
                         });

TEST_P(QrReportGlyphs, LaysTheGlyphsThatQtDraws) {
    const QFontMetricsF metrics(font, &writer);
    const QStringView texts[] = {
        u"Caixa",
        u"  Operador   de  caixa  ",
        u"\tFilial\t\t0003\n",
        u"linha 1\r\nlinha 2\n\n",
        u"R$\u00A0100\u2028fim",
        u"Observação: operação não autorizada",
        u"ÁÉÍÓÚ âêô ãõ àç Ç ü",
        u"€ 1.234,56",
        u"“aspas” e ‘simples’",
        u"espera…",
        u"fi ffl fiscal suficiente affluent",
        u"AVATAR To Wa Yo LT",
        u"0123456789 .,;:!?()[]{}<>/\\|-_+*=%#@&'\"~^`",
        u"",
        u" \t\n ",
    };
    for (const QStringView text : texts) {
        SCOPED_TRACE(text.toString().toStdString());
        // Lay gets the raw text and Qt the simplified one, so Lay has to collapse the blanks
        // itself: "  Operador   de  caixa  " must give the 17 glyphs of "Operador de caixa".
        const QString simplified = text.toString().simplified();
        TGlyphLine line;
        ASSERT_TRUE(glyphs->Lay(text, line));
        const TQtLine qt = QtLineOf(simplified);
        // A glyph index has meaning only within its own font, so the comparison below needs Qt to
        // have stayed in this one.
        for (const QString& qtFamily : qt.families)
            EXPECT_EQ(qtFamily, family);
        EXPECT_NEAR(line.width, metrics.horizontalAdvance(simplified), tolerance);
        EXPECT_EQ(line.glyphs.size(), simplified.size());
        // Compared as standard vectors: Qt 6.4 compares two empty lists with memcmp on null.
        EXPECT_EQ(std::vector(line.glyphs.cbegin(), line.glyphs.cend()),
                  std::vector(qt.glyphs.cbegin(), qt.glyphs.cend()));
        const QList<double> starts = StartsOf(line);
        // Stops here on a mismatch, because the loop reads both lists with the same index.
        ASSERT_EQ(starts.size(), qt.x.size());
        for (qsizetype i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i], qt.x[i], tolerance) << "glyph " << i;
    }
}

// What Lay refuses goes to drawText, which finds a glyph in another font, joins or reorders.
TEST_P(QrReportGlyphs, RefusesWhatOnlyQtCanLay) {
    // A single such character makes Lay refuse the whole text, plain letters included.
    QList<QStringView> texts = {u"café e\u0301",
                                u"sino\u0007",
                                u"a\u200Bb",
                                u"hi\u00ADfen",
                                u"ok \U0001F600",
                                u"\u05E9\u05DC\u05D5\u05DD",
                                u"\u0645\u0631\u062D\u0628\u0627"};
    // Expected to be refused only where the font lacks the character; an application font that has
    // it gives no ground for a refusal.
    if (!QRawFont::fromFont(QFont(font, &writer)).supportsCharacter(u'\u4E2D'))
        texts << u"Filial \u4E2D\u6587";
    for (const QStringView text : texts) {
        SCOPED_TRACE(text.toString().toStdString());
        TGlyphLine line;
        EXPECT_FALSE(glyphs->Lay(text, line));
        // Once looked up, a character stays refused.
        EXPECT_FALSE(glyphs->Lay(text, line));
    }
}

// Rooms around the edges that decide: "…" alone, the room ending exactly where a glyph ends (that
// glyph goes), a single character (never cut).
TEST_P(QrReportGlyphs, ElidesAsQtDoes) {
    const QFontMetricsF metrics(font, &writer);
    const double ellipsis = metrics.horizontalAdvance(u'\u2026');
    const QStringView texts[] = {u"Supervisor de loja",
                                 u"Observação: operação  não autorizada",
                                 u"fi ffl office",
                                 u"AVATAR",
                                 u"ab",
                                 u"W"};
    for (const QStringView text : texts) {
        TGlyphLine full;
        ASSERT_TRUE(glyphs->Lay(text, full));
        // value() gives 0 past the end, so "W" has an a1 of 0 and some of its widths below
        // coincide.
        const double a0 = full.advances.value(0), a1 = full.advances.value(1);
        // With an ellipsis of 10 and advances of 6 and 4, the first six widths are 0, 5, 10, 16,
        // 20 and 20.5.
        const double widths[] = {0,
                                 ellipsis / 2,
                                 ellipsis,
                                 ellipsis + a0,
                                 ellipsis + a0 + a1,
                                 ellipsis + a0 + a1 + 0.5,
                                 full.width / 2,
                                 full.width - 0.5,
                                 full.width};
        for (const double width : widths) {
            SCOPED_TRACE(QStringLiteral("%1 em %2").arg(text).arg(width).toStdString());
            // Qt decides where to cut; laying its shortened text with Lay then gives the glyphs
            // that Elide must arrive at.
            const QString qtShown = metrics.elidedText(text.toString().simplified(), Qt::ElideRight, width);
            TGlyphLine expected;
            ASSERT_TRUE(glyphs->Lay(qtShown, expected));
            // A fresh copy for each width, since Elide changes the line it is given.
            TGlyphLine line = full;
            // A line that fits is left as it is, as at full.width, the last of the widths.
            if (line.width > width) {
                ASSERT_TRUE(glyphs->Elide(line, width));
            }
            EXPECT_EQ(line.glyphs, expected.glyphs) << qtShown;
            EXPECT_EQ(line.glyphs.size(), expected.glyphs.size());
            // The width must be brought up to date along with the glyphs, with the ellipsis
            // counted in.
            EXPECT_NEAR(line.width, metrics.horizontalAdvance(qtShown), tolerance);
        }
    }
}

} // namespace
