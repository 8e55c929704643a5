/*
 * Prints a description of each package the loader discovers, asking for it by name and without
 * calling LoadAll. Descriptions go to one stream and failures to the other, and both are flushed
 * at the end.
 */
#include "PackageListing.h"

#include "_rtl/Exceptions.h"

void ListPackages(const TPackageLoader& loader, QTextStream& out, QTextStream& errors) {
    const auto none = QStringLiteral("(nenhum)");
    for (const QString& name : loader.Discover().keys()) {
        // Inside the loop, so that one unreadable package does not stop the listing of the rest.
        try {
            const TPackageDescription package = loader.Describe(name);
            QStringList required;
            // The two lists run in parallel: requiredVersions needs an entry for each required
            // package.
            for (qsizetype i = 0; i < package.requiredPackages.size(); ++i)
                required << package.requiredPackages[i] + ' ' + package.requiredVersions[i];
            out << package.name << '\n';
            out << "  versão: " << package.version << " (compatível desde a " << package.compatVersion
                << ")\n";
            out << "  requer: " << (required.isEmpty() ? none : required.join(QStringLiteral(", "))) << '\n';
            out << "  units: " << (package.units.isEmpty() ? none : package.units.join(QStringLiteral(", ")))
                << '\n';
            for (const TScreenEntry& screen : package.screens)
                out << "  tela: " << screen.caption << " (" << screen.entryRoutine << ")\n";
        } catch (const Exception& e) {
            errors << e.Message() << '\n';
        }
    }
    out.flush();
    errors.flush();
}
