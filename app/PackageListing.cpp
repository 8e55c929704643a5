#include "PackageListing.h"

#include "_rtl/Exceptions.h"

void ListPackages(const TPackageLoader& loader, QTextStream& out, QTextStream& errors) {
    const auto none = QStringLiteral("(nenhum)");
    for (const QString& name : loader.Discover().keys()) {
        try {
            const TPackageDescription package = loader.Describe(name);
            out << package.name << '\n';
            out << "  requer: "
                << (package.requiredPackages.isEmpty() ? none
                                                       : package.requiredPackages.join(QStringLiteral(", ")))
                << '\n';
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
