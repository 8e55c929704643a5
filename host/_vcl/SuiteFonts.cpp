/*
 * Registers font files with Qt's font database once, then picks a family by asking the database
 * what is really there. Font calls Load itself, so callers need no set order, but the application
 * object must exist by then. A file that cannot be added raises nothing: the choice falls through
 * to the next family.
 */
#include "SuiteFonts.h"

#include "BoldBitmapFace.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace SuiteFonts {
namespace {
const QString suiteFamily = QStringLiteral("MS Sans Serif");
const QString suiteFace = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
const QString fallbackFamily = QStringLiteral("Tahoma");

// A substring match, so "Bold Italic" counts too; a family without styles gives false.
bool hasBold(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.cbegin(), styles.cend(),
                       [](const QString& style) { return style.contains(QStringLiteral("Bold")); });
}
} // namespace

void Load() {
    static bool loaded = false;
    if (loaded)
        return;
    // Set before the work, so a failed attempt is not repeated.
    loaded = true;
    // The application's fonts outlive this package when it is loaded again: add them once.
    if (!QFontDatabase::families().contains(suiteFamily))
        QFontDatabase::addApplicationFont(suiteFace);
    // The replica has its regular strikes only; its bold is made from them.
    if (QFontDatabase::families().contains(suiteFamily) && !hasBold(suiteFamily))
        for (const QByteArray& bold : BoldBitmapFace::Derive(suiteFace))
            QFontDatabase::addApplicationFontFromData(bold);
    if (!QFontDatabase::families().contains(fallbackFamily))
        for (const QString& file : {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                    QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")})
            QFontDatabase::addApplicationFont(file);
}

QFont Font(int pixelSize, bool bold) {
    Load();
    const QStringList families = QFontDatabase::families();
    QFont font;
    if (families.contains(suiteFamily))
        font.setFamily(suiteFamily);
    else if (families.contains(fallbackFamily))
        font.setFamily(fallbackFamily);
    else
        font.setStyleHint(QFont::SansSerif);
    // Pixels keep the size free of the screen's resolution: 8 points at 96 dpi are 8 × 96 / 72 =
    // 10.7, hence the default of 11.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace SuiteFonts
