#include "SuiteFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace SuiteFonts {
namespace {
const QString suiteFamily = QStringLiteral("MS Sans Serif");
const QString fallbackFamily = QStringLiteral("Tahoma");
} // namespace

void Load() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QStringList files = {QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"),
                               QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                               QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(file);
}

namespace {
bool hasBold(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.cbegin(), styles.cend(),
                       [](const QString& style) { return style.contains(QStringLiteral("Bold")); });
}
} // namespace

QFont Font(int pixelSize, bool bold) {
    Load();
    const QStringList families = QFontDatabase::families();
    QFont font;
    // The MS Sans Serif replica has no bold face, and Qt does not embolden it: bold text
    // takes Tahoma, its bold sibling, where that is there.
    if (families.contains(suiteFamily) && (!bold || hasBold(suiteFamily) || !families.contains(fallbackFamily)))
        font.setFamily(suiteFamily);
    else if (families.contains(fallbackFamily))
        font.setFamily(fallbackFamily);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace SuiteFonts
