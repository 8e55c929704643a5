#pragma once

#include "PackageInfo.h"

#include <QLibrary>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

struct TScreenEntry {
    QString menu;
    QString caption;
    QString entryRoutine;
};

// What a package says of itself through GetPackageInfoTable.
struct TPackageDescription {
    QString name;
    QString fileName;
    QString version;
    // The oldest version of this package that a package requiring it may have been built against.
    QString compatVersion;
    QStringList requiredPackages;
    // For each required package, in the same order, the version it was built against.
    QStringList requiredVersions;
    QStringList units;
    QList<TScreenEntry> screens;
};

// A package that could not be described or loaded, and why, in the user's words.
struct TPackageProblem {
    QString package;
    QString message;
};

// Finds packages in a list of folders and loads them with what they require: the required
// packages first, in the order the package lists them, then the package, then its
// Initialize. A package built against a version of a required package that the package found
// does not serve (outside its compatVersion to version) is refused, naming both. Unloading runs Finalize and
// closes the library, then releases what the package required. A package that cannot be loaded is refused by
// name with the reason; the others go on loading.
class TPackageLoader {
public:
    explicit TPackageLoader(QStringList folders);
    ~TPackageLoader();
    TPackageLoader(const TPackageLoader&) = delete;
    TPackageLoader& operator=(const TPackageLoader&) = delete;

    // Package name -> library file; where a name is found in more than one folder, the
    // earlier folder wins.
    QMap<QString, QString> Discover() const;

    // Opens the library only long enough to read its description; runs no Initialize.
    TPackageDescription Describe(const QString& name) const;

    // Loads every package found. Returns the problems; the packages that loaded stay loaded.
    QList<TPackageProblem> LoadAll();
    // Loads one package with its requirements; raises Exception naming what is missing.
    void Load(const QString& name);
    // Runs Finalize and closes the package; raises Exception while another package needs it.
    void Unload(const QString& name);
    // Unloads everything, the last loaded first.
    void UnloadAll();

    bool IsLoaded(const QString& name) const;
    QStringList LoadedPackages() const; // in load order
    TPackageDescription Description(const QString& name) const;
    // An exported routine of a loaded package; raises Exception when it does not export it.
    QFunctionPointer Routine(const QString& package, const QString& routine) const;

private:
    struct LoadedPackage {
        TPackageDescription description;
        std::unique_ptr<QLibrary> library;
        TPackageProc finalize = nullptr;
        int references = 0;
        bool explicitlyLoaded = false;
    };

    QString FileOf(const QString& name) const;
    std::unique_ptr<QLibrary> Open(const QString& name, const QString& requiredBy) const;
    static TPackageDescription ReadDescription(QLibrary& library, const QString& name);
    void Acquire(const QString& name, const QString& requiredBy, QStringList& inProgress);
    void Release(const QString& name);

    QStringList folders_;
    QList<LoadedPackage*> loaded_; // in load order
    LoadedPackage* Find(const QString& name) const;
};
