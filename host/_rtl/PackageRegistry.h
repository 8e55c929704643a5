#pragma once

#include "PackageInfo.h"

#include <QList>
#include <QString>

// A package as its library entry point registered it, with the resource module from which
// its screens' definitions and texts are read.
struct TLibModule {
    QString name;
    QString fileName;
    // The resource file beside the package that carries the package's own file name
    // (<package>.rcc); empty when the package reads the resources built into itself.
    QString resourceFile;

    bool ResourceModuleIsPackage() const { return resourceFile.isEmpty(); }
    // The root under which the package's resources are found, e.g. ":/_mrv".
    QString ResourceRoot() const;
    QString ResourcePath(const QString& relative) const { return ResourceRoot() + '/' + relative; }
};

// The run-time library's list of attached packages.
class TPackageRegistry {
public:
    static TPackageRegistry& Instance();

    void Register(const TLibModule& module);
    void Unregister(const QString& name);
    const TLibModule* Find(const QString& name) const;
    QList<TLibModule> Modules() const { return modules_; }

    // The resource file that belongs to the package file, or empty when there is none.
    static QString FindResourceModule(const QString& packageFile);

private:
    QList<TLibModule> modules_;
};

// The library entry point of a package: one static instance per package. Attaching the
// library registers the package and loads its resource module; detaching unregisters it
// and frees the resource module unless that is the package itself. It never fails the
// load: a resource file that cannot be read leaves the package on its built-in resources.
class TPackageEntryPoint {
public:
    explicit TPackageEntryPoint(const TPackageInfoTable* info) noexcept;
    ~TPackageEntryPoint();
    TPackageEntryPoint(const TPackageEntryPoint&) = delete;
    TPackageEntryPoint& operator=(const TPackageEntryPoint&) = delete;

private:
    QString name_;
};
