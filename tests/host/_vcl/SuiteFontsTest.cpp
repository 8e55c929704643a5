/*
 * Checks the bold fonts derived from a bitmap font and the font that the suite hands out for each
 * weight. The derivation gives font files as bytes in memory, which the first test registers with
 * Qt to prove that they can be read. Input that is no bitmap font gives an empty list. Tests that
 * depend on an installed font first ask for its file through REQUIRE_OR_SKIP.
 */
#include "TestSupport.h"

#include "_vcl/BoldBitmapFace.h"
#include "_vcl/SuiteFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString replica = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
const char* const replicaMissing = "the MS Sans Serif replica (Debian's fonts-wine)";

TEST(BoldBitmapFace, MakesABoldFontOfEveryStrikeOfTheReplicaUnderItsFamily) {
    REQUIRE_OR_SKIP(QFile::exists(replica), replicaMissing);
    const QList<QByteArray> fonts = BoldBitmapFace::Derive(replica);
    ASSERT_EQ(fonts.size(), 3) << "one for each of the replica's 13, 16 and 20 pixel strikes";
    for (const QByteArray& font : fonts) {
        // Qt gives -1 for data that it cannot read as a font.
        const int id = QFontDatabase::addApplicationFontFromData(font);
        ASSERT_GE(id, 0) << "Qt does not read the derived font";
        // The family name must stay the replica's own, so that Qt takes the derived font as the
        // bold style of that family and not as another family.
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{"MS Sans Serif"});
    }
    EXPECT_TRUE(QFontDatabase::styles("MS Sans Serif").contains("Bold"));
}

TEST(BoldBitmapFace, GivesNothingForAFaceWithOutlinesOrAFileThatIsNoFont) {
    QTemporaryDir folder;
    // The name ends in .ttf although the content is plain text, so only the content can give it
    // away.
    const QString text = folder.filePath("texto.ttf");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("não é uma fonte\n");
    file.close();
    const QString outline = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    REQUIRE_OR_SKIP(QFile::exists(outline), "DejaVu Sans (Debian's fonts-dejavu-core)");
    // Qt emboldens a face with outlines itself.
    for (const QString& notBitmap : {outline, text, folder.filePath("ausente.ttf")})
        EXPECT_TRUE(BoldBitmapFace::Derive(notBitmap).isEmpty()) << notBitmap.toStdString();
}

TEST(SuiteFonts, BothWeightsAreTheSuiteFamilyEachWithAFaceOfItsOwn) {
    REQUIRE_OR_SKIP(QFile::exists(replica), replicaMissing);
    const struct {
        bool bold;
        QString style;
    } weights[] = {{false, "Medium"}, {true, "Bold"}};
    for (const auto& weight : weights) {
        const QFont font = SuiteFonts::Font(11, weight.bold);
        EXPECT_EQ(font.family(), QString("MS Sans Serif"));
        EXPECT_EQ(font.bold(), weight.bold);
        // QFont holds what was asked for, while QFontInfo tells which face Qt matched. A bold
        // request served by the "Medium" face would pass the checks above and fail on the style
        // name below.
        const QFontInfo drawn(font);
        EXPECT_EQ(drawn.family(), QString("MS Sans Serif"));
        EXPECT_EQ(drawn.styleName(), weight.style);
    }
}

} // namespace
