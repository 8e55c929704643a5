/*
 * Settles on one Portuguese locale, makes it Qt's default and installs the matching translation of
 * Qt's own texts; a missing translation comes back as text for the caller, not as an exception.
 */
#include "SuiteLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace SuiteLanguage {

// A pt_PT user keeps pt_PT; a de_DE user gets pt_BR.
QLocale Locale() {
    const QLocale user = QLocale::system();
    return user.language() == QLocale::Portuguese ? user : QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString Install() {
    const QLocale locale = Locale();
    QLocale::setDefault(locale);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application, since installTranslator takes no ownership and the translator
    // must outlive this call.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Qt translates its widgets into one Portuguese, Brazil's: that one where the user's own
    // variant is missing.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
        !translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return QStringLiteral("as traduções do Qt para o português não foram encontradas em %1 (pacote "
                              "qt6-translations-l10n); os diálogos do Qt aparecem em inglês.")
            .arg(folder);
    }
    QCoreApplication::installTranslator(translator);
    return {};
}

} // namespace SuiteLanguage
