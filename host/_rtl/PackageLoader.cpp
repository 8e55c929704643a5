/*
 * Finds packages as shared libraries in a list of folders and keeps them loaded by reference
 * count, together with the packages they require. Load() works through Acquire(), which opens the
 * library, reads its description, acquires each requirement by recursion, runs Initialize and only
 * then appends the package to loaded_, so that list always has requirements ahead of their
 * dependents. Release() goes the other way: at the last reference it finalizes and closes the
 * package, then releases what it required. UnloadAll() relies on that order and empties the list
 * from its end.
 */
#include "PackageLoader.h"

#include "Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>

#include <algorithm>
#include <dlfcn.h>

namespace {
QString quoted(const QString& name) {
    return QStringLiteral("\"%1\"").arg(name);
}

QStringList fromNullTerminated(const char* const* list) {
    QStringList result;
    for (; list && *list; ++list)
        result << QString::fromUtf8(*list);
    return result;
}

const char* const getPackageInfoTableName = "GetPackageInfoTable";

// A dotted version number, or empty when the text is none.
QString versionText(const char* text) {
    // The whole text has to be a version: "1.2.3" comes back as it is, while "1.2-beta" is read
    // only up to the hyphen and gives empty. ReadDescription() takes empty as a refusal.
    if (!text)
        return {};
    const QString version = QString::fromUtf8(text);
    qsizetype end = 0;
    const QVersionNumber number = QVersionNumber::fromString(version, &end);
    return number.isNull() || end != version.size() ? QString() : version;
}

// Whether `provider` serves a package built against version `builtAgainst` of it.
bool serves(const TPackageDescription& provider, const QString& builtAgainst) {
    // Both ends are included: a provider at 1.4 with compatVersion 1.2 serves packages built
    // against 1.2, 1.3 and 1.4, but not 1.1 or 1.5. Parts compare as numbers, so 1.10 is above
    // 1.9.
    const QVersionNumber wanted = QVersionNumber::fromString(builtAgainst);
    return QVersionNumber::fromString(provider.compatVersion) <= wanted &&
           wanted <= QVersionNumber::fromString(provider.version);
}

// A routine that the library itself exports. The dynamic linker also finds a routine of
// that name in a library the package links against (every package has an Initialize),
// which must not pass for the package's own.
QFunctionPointer resolveOwn(QLibrary& library, const char* routine) {
    QFunctionPointer pointer = library.resolve(routine);
    Dl_info where{};
    if (!pointer || !dladdr(reinterpret_cast<void*>(pointer), &where) || !where.dli_fname)
        return nullptr;
    // Canonical paths on both sides, so that a library reached through a symbolic link is still
    // recognized as the same file.
    const QString definedIn = QFileInfo(QString::fromLocal8Bit(where.dli_fname)).canonicalFilePath();
    return definedIn == QFileInfo(library.fileName()).canonicalFilePath() ? pointer : nullptr;
}

// The dynamic linker's own reason out of what QLibrary says, which wraps it in Qt's words (in
// English until Qt's translation is installed): "Cannot load library FILE: (FILE: REASON)".
QString loaderReason(const QString& libraryError, const QString& file) {
    // From "Cannot load library /p/a.so: (/p/a.so: undefined symbol: f)" the match takes the text
    // in parentheses, and removing the file name leaves "undefined symbol: f". A message of
    // another shape is given back whole.
    static const QRegularExpression inParentheses(QStringLiteral("\\((.+)\\)\\s*$"));
    const QRegularExpressionMatch match = inParentheses.match(libraryError);
    if (!match.hasMatch())
        return libraryError;
    QString reason = match.captured(1).trimmed();
    const QString namedFile = file + QStringLiteral(": ");
    if (reason.startsWith(namedFile))
        reason.remove(0, namedFile.size());
    return reason;
}
} // namespace

TPackageLoader::TPackageLoader(QStringList folders)
    : folders_(std::move(folders)) {}

// Whatever is still loaded is finalized and closed here, so pointers obtained from Routine() must
// not be called after the loader is gone.
TPackageLoader::~TPackageLoader() {
    UnloadAll();
}

// The folders are read again at each call, so a file added meanwhile is found. The map is sorted
// by name, which gives LoadAll() its order.
QMap<QString, QString> TPackageLoader::Discover() const {
    QMap<QString, QString> found;
    for (const QString& folder : folders_) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name);
        // The first folder that has a package wins; a file of the same name in a later folder is
        // passed over.
        for (const QFileInfo& file : files)
            if (!found.contains(file.completeBaseName()))
                found.insert(file.completeBaseName(), file.absoluteFilePath());
    }
    return found;
}

// Empty when no folder has the package; Open() and Acquire() test for that.
QString TPackageLoader::FileOf(const QString& name) const {
    return Discover().value(name);
}

// `requiredBy` only picks the wording of a failure: empty when the package was asked for directly,
// otherwise the package that needs it. The library comes back loaded, but nothing of its
// Initialize has run.
std::unique_ptr<QLibrary> TPackageLoader::Open(const QString& name, const QString& requiredBy) const {
    const QString file = FileOf(name);
    if (file.isEmpty()) {
        if (requiredBy.isEmpty())
            throw Exception(QStringLiteral("O pacote %1 não foi encontrado nas pastas de pacotes (%2).")
                                .arg(quoted(name), folders_.join(QStringLiteral(", "))));
        throw Exception(QStringLiteral("O pacote %1 requer o pacote %2, que não foi encontrado.")
                            .arg(quoted(requiredBy), quoted(name)));
    }
    auto library = std::make_unique<QLibrary>(file);
    // Every symbol is bound at open, so that a library missing something fails here, by name,
    // and not later in the middle of a user's action.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        const QString reason = library->errorString();
        // A library the package links against that is missing from the folder is one of its
        // required packages: say so in those words.
        static const QRegularExpression missingLibrary(
            QStringLiteral("([^/: ]+)\\.so: cannot open shared object"));
        // From "sales.so: cannot open shared object file" the match captures "sales", which is the
        // package's name, since packages are named after their files.
        const QRegularExpressionMatch match = missingLibrary.match(reason);
        if (match.hasMatch())
            throw Exception(QStringLiteral("O pacote %1 requer o pacote %2, que não foi encontrado.")
                                .arg(quoted(name), quoted(match.captured(1))));
        throw Exception(QStringLiteral("Não foi possível abrir o pacote %1 (%2): o arquivo não pôde ser "
                                       "carregado como biblioteca (%3)")
                            .arg(quoted(name), file, loaderReason(reason, file)));
    }
    return library;
}

// Everything is copied out of the library's table into Qt types, so the description remains valid
// after the library is unloaded; both Describe() and Acquire() depend on that.
TPackageDescription TPackageLoader::ReadDescription(QLibrary& library, const QString& name) {
    auto getInfo = reinterpret_cast<TGetPackageInfoTableProc>(resolveOwn(library, getPackageInfoTableName));
    if (!getInfo)
        throw Exception(QStringLiteral("O pacote %1 não exporta a rotina \"%2\".")
                            .arg(quoted(name), QString::fromLatin1(getPackageInfoTableName)));
    const TPackageInfoTable* info = getInfo();
    // The layout version is compared before the name is touched: in a table of another layout the
    // fields after it may not be where this struct expects them.
    if (!info || info->version != PackageInfoVersion || !info->name)
        throw Exception(
            QStringLiteral("O pacote %1 traz uma descrição que este programa não lê.").arg(quoted(name)));
    TPackageDescription description;
    description.name = QString::fromUtf8(info->name);
    // Packages are found on disk by file name and in loaded_ by described name. Were the two to
    // differ, a package could be loaded and then not found by the name it was asked for.
    if (description.name != name)
        throw Exception(QStringLiteral("O arquivo do pacote %1 descreve o pacote %2.")
                            .arg(quoted(name), quoted(description.name)));
    description.fileName = library.fileName();
    description.version = versionText(info->packageVersion);
    description.compatVersion = versionText(info->compatVersion);
    bool versionsRead = !description.version.isEmpty() && !description.compatVersion.isEmpty();
    // Names and versions are appended in pairs, because Acquire() matches them by index. An
    // unreadable version is noted and the package refused after the loop.
    for (const TPackageRequirement* required = info->requiredPackages; required && required->name;
         ++required) {
        description.requiredPackages << QString::fromUtf8(required->name);
        description.requiredVersions << versionText(required->version);
        versionsRead = versionsRead && !description.requiredVersions.last().isEmpty();
    }
    if (!versionsRead)
        throw Exception(
            QStringLiteral("O pacote %1 não traz as versões de que foi compilado.").arg(quoted(name)));
    description.units = fromNullTerminated(info->units);
    // A null caption ends the list, but a null menu or entry routine within it is allowed and
    // becomes an empty text.
    for (const TPackageScreen* screen = info->screens; screen && screen->caption; ++screen)
        description.screens.append({QString::fromUtf8(screen->menu ? screen->menu : ""),
                                    QString::fromUtf8(screen->caption),
                                    QString::fromUtf8(screen->entryRoutine ? screen->entryRoutine : "")});
    return description;
}

// A package that is not loaded is opened just for the reading and closed again, without Initialize
// being run or a reference kept.
TPackageDescription TPackageLoader::Describe(const QString& name) const {
    if (const LoadedPackage* package = Find(name))
        return package->description;
    std::unique_ptr<QLibrary> library = Open(name, QString());
    TPackageDescription description = ReadDescription(*library, name);
    library->unload();
    return description;
}

// A package that fails is noted and the others still get their turn. One already brought in as a
// requirement is not loaded again; Load() only marks it as asked for.
QList<TPackageProblem> TPackageLoader::LoadAll() {
    QList<TPackageProblem> problems;
    for (const QString& name : Discover().keys()) {
        try {
            Load(name);
        } catch (const Exception& e) {
            problems.append({name, e.Message()});
        }
    }
    return problems;
}

// An explicit load counts as one reference however often it is repeated. A package required by one
// other has 1; the first Load() makes it 2, and a second leaves it at 2.
void TPackageLoader::Load(const QString& name) {
    if (LoadedPackage* package = Find(name)) {
        if (!package->explicitlyLoaded) {
            package->explicitlyLoaded = true;
            ++package->references;
        }
        return;
    }
    QStringList inProgress;
    Acquire(name, QString(), inProgress);
    // Found for certain, as Acquire() returns only with the package in loaded_. The reference it
    // was created with stands for this explicit load, so none is added.
    LoadedPackage* package = Find(name);
    package->explicitlyLoaded = true;
}

// Takes one reference to the package, loading it if needed; the caller gives it back through
// Release(). When it throws an Exception, the references taken for requirements along the way have
// been given back.
void TPackageLoader::Acquire(const QString& name, const QString& requiredBy, QStringList& inProgress) {
    if (LoadedPackage* package = Find(name)) {
        ++package->references;
        return;
    }
    // The list holds the packages whose requirements are being loaded at this moment. If A
    // requires B and B requires A, it holds A and B when A is asked for again, and the recursion
    // stops here instead of going on without end.
    if (inProgress.contains(name))
        throw Exception(
            QStringLiteral("Os pacotes %1 e %2 requerem um ao outro.").arg(quoted(requiredBy), quoted(name)));

    std::unique_ptr<QLibrary> library = Open(name, requiredBy);
    // Destroying a QLibrary does not unload it, so closing has to be explicit. Calling this after
    // the library was already unloaded does no harm.
    auto closeOnFailure = [&] {
        library->unload();
    };
    TPackageDescription description;
    try {
        description = ReadDescription(*library, name);
    } catch (...) {
        closeOnFailure();
        throw;
    }

    // Opened before what it requires, the package brings those libraries in with itself, and
    // they bind to its copies of the inline and template code that both carry: the dynamic
    // loader would then keep the package mapped for them after its own release. It is opened
    // again once what it requires is loaded, and then binds to them instead.
    const bool openedBeforeItsRequirements =
        std::any_of(description.requiredPackages.cbegin(), description.requiredPackages.cend(),
                    [this](const QString& required) { return !Find(required); });
    // When all requirements are loaded already, or there are none, the first open binds as it
    // should and is kept.
    if (openedBeforeItsRequirements)
        library->unload();

    inProgress.append(name);
    QStringList acquired;
    // Gives back, last first, only the references that this call took; requirements that others
    // also use stay loaded.
    auto releaseAcquired = [&] {
        for (auto it = acquired.crbegin(); it != acquired.crend(); ++it)
            Release(*it);
    };
    for (qsizetype i = 0; i < description.requiredPackages.size(); ++i) {
        const QString& required = description.requiredPackages[i];
        try {
            Acquire(required, name, inProgress);
            acquired.append(required);
        } catch (const Exception& e) {
            releaseAcquired();
            closeOnFailure();
            inProgress.removeAll(name);
            // When the required file is missing, the message from Open() already names both
            // packages and goes on unchanged. Other failures are wrapped, so across several levels
            // the user reads the chain from the package asked for down to the cause.
            if (FileOf(required).isEmpty())
                throw;
            throw Exception(
                QStringLiteral("O pacote %1 não foi carregado porque o pacote requerido %2 falhou: %3")
                    .arg(quoted(name), quoted(required), e.Message()));
        }
        // A copy: refusing releases the required package, and its description with it.
        const TPackageDescription found = Find(required)->description;
        // Checked only once the requirement is loaded, whether this call brought it in or it was
        // there before, because its version comes from its own description.
        if (!serves(found, description.requiredVersions[i])) {
            releaseAcquired();
            closeOnFailure();
            inProgress.removeAll(name);
            throw Exception(
                QStringLiteral("O pacote %1 foi compilado com a versão %2 do pacote %3, mas o pacote %3 "
                               "encontrado é da versão %4 e só serve pacotes compilados com as "
                               "versões %5 a %4.")
                    .arg(quoted(name), description.requiredVersions[i], quoted(required), found.version,
                         found.compatVersion));
        }
    }
    inProgress.removeAll(name);
    // The description from the first open still serves; only the library is opened again.
    if (openedBeforeItsRequirements) {
        try {
            library = Open(name, requiredBy);
        } catch (...) {
            releaseAcquired();
            throw;
        }
    }

    // Looked up only after the second open, since addresses from the first are void once it is
    // unloaded. Both routines must exist before either runs, so that no package is initialized
    // that could not be finalized later.
    auto initialize = reinterpret_cast<TPackageProc>(resolveOwn(*library, "Initialize"));
    auto finalize = reinterpret_cast<TPackageProc>(resolveOwn(*library, "Finalize"));
    const char* missing = !initialize ? "Initialize" : !finalize ? "Finalize" : nullptr;
    if (missing) {
        releaseAcquired();
        closeOnFailure();
        throw Exception(QStringLiteral("O pacote %1 não exporta a rotina \"%2\".")
                            .arg(quoted(name), QString::fromLatin1(missing)));
    }
    try {
        initialize();
    } catch (const std::exception& e) {
        releaseAcquired();
        closeOnFailure();
        throw Exception(QStringLiteral("A inicialização do pacote %1 falhou: %2")
                            .arg(quoted(name), QString::fromUtf8(e.what())));
    }

    // The package belongs to loaded_ from here on, and Release() deletes it.
    auto* package = new LoadedPackage;
    package->description = std::move(description);
    package->library = std::move(library);
    package->finalize = finalize;
    package->references = 1;
    // Appended last, so Find() never gives a package that is still being initialized, and its
    // requirements stand before it in the list.
    loaded_.append(package);
}

// Gives back one reference; with 2 the package stays, with 1 it is closed. A name that is not
// loaded is ignored.
void TPackageLoader::Release(const QString& name) {
    LoadedPackage* package = Find(name);
    if (!package || --package->references > 0)
        return;
    // Off the list before Finalize runs, so that a lookup made meanwhile no longer finds a package
    // that is going away.
    loaded_.removeOne(package);
    try {
        package->finalize();
    } catch (...) {
        // A package that fails while it finalizes is closed all the same: nothing of it
        // may run after this point.
    }
    package->library->unload();
    // Copied out, as the names are needed after the package is deleted.
    const QStringList required = package->description.requiredPackages;
    delete package;
    // The requirements go only now, because the package could use their code until it was closed.
    // Each may reach zero in turn and release its own.
    for (auto it = required.crbegin(); it != required.crend(); ++it)
        Release(*it);
}

// Takes back the explicit load only. A package that was never loaded explicitly is left alone,
// since its references belong to its dependents.
void TPackageLoader::Unload(const QString& name) {
    LoadedPackage* package = Find(name);
    if (!package)
        return;
    // Direct dependents are enough: an indirect one keeps the package between them loaded, and
    // that one is found here.
    QStringList dependents;
    for (const LoadedPackage* other : loaded_)
        if (other->description.requiredPackages.contains(name))
            dependents << quoted(other->description.name);
    if (!dependents.isEmpty())
        throw Exception(QStringLiteral("O pacote %1 não pode ser descarregado: é requerido por %2.")
                            .arg(quoted(name), dependents.join(QStringLiteral(", "))));
    if (package->explicitlyLoaded) {
        package->explicitlyLoaded = false;
        Release(name);
    }
}

void TPackageLoader::UnloadAll() {
    // One pass may close several packages, as Release() goes on to the requirements, so the list
    // is read afresh each time.
    while (!loaded_.isEmpty()) {
        LoadedPackage* last = loaded_.last();
        // Everything that needs `last` was loaded after it and is gone already.
        last->references = 1;
        last->explicitlyLoaded = false;
        // The name passed lives inside the package that Release() deletes, so Release() must not
        // read it after the deletion.
        Release(last->description.name);
    }
}

bool TPackageLoader::IsLoaded(const QString& name) const {
    return Find(name) != nullptr;
}

// In load order, with requirements ahead of the packages that need them.
QStringList TPackageLoader::LoadedPackages() const {
    QStringList names;
    for (const LoadedPackage* package : loaded_)
        names << package->description.name;
    return names;
}

TPackageDescription TPackageLoader::Description(const QString& name) const {
    const LoadedPackage* package = Find(name);
    return package ? package->description : TPackageDescription{};
}

// The pointer leads into the library and is good only while the package stays loaded. A routine
// that merely comes from a linked library is refused as not exported.
QFunctionPointer TPackageLoader::Routine(const QString& package, const QString& routine) const {
    const LoadedPackage* loaded = Find(package);
    if (!loaded)
        throw Exception(QStringLiteral("O pacote %1 não está carregado.").arg(quoted(package)));
    QFunctionPointer pointer = resolveOwn(*loaded->library, routine.toLatin1().constData());
    if (!pointer)
        throw Exception(
            QStringLiteral("O pacote %1 não exporta a rotina \"%2\".").arg(quoted(package), routine));
    return pointer;
}

// The match is exact, letter case included. The pointer still belongs to loaded_ and is void once
// Release() closes the package.
TPackageLoader::LoadedPackage* TPackageLoader::Find(const QString& name) const {
    for (LoadedPackage* package : loaded_)
        if (package->description.name == name)
            return package;
    return nullptr;
}
