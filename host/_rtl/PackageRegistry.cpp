#include "PackageRegistry.h"

#include <QFileInfo>
#include <QResource>

#include <dlfcn.h>

namespace {
// External resource files are mapped below this root, beside the built-in ones, so that
// both can be present at once without shadowing each other.
const QString externalResourceRoot = QStringLiteral("/ext");
} // namespace

QString TLibModule::ResourceRoot() const {
    return ResourceModuleIsPackage() ? QStringLiteral(":/") + name
                                     : QStringLiteral(":") + externalResourceRoot + '/' + name;
}

TPackageRegistry& TPackageRegistry::Instance() {
    static TPackageRegistry registry;
    return registry;
}

void TPackageRegistry::Register(const TLibModule& module) {
    Unregister(module.name);
    modules_.append(module);
}

void TPackageRegistry::Unregister(const QString& name) {
    modules_.removeIf([&](const TLibModule& m) { return m.name == name; });
}

const TLibModule* TPackageRegistry::Find(const QString& name) const {
    for (const TLibModule& m : modules_)
        if (m.name == name)
            return &m;
    return nullptr;
}

QString TPackageRegistry::FindResourceModule(const QString& packageFile) {
    const QFileInfo package(packageFile);
    const QFileInfo resource(package.absolutePath() + '/' + package.completeBaseName() +
                             QStringLiteral(".rcc"));
    return resource.isFile() ? resource.absoluteFilePath() : QString();
}

TPackageEntryPoint::TPackageEntryPoint(const TPackageInfoTable* info) noexcept {
    try {
        TLibModule module;
        module.name = QString::fromUtf8(info->name);
        Dl_info where{};
        if (dladdr(static_cast<const void*>(info), &where) && where.dli_fname)
            module.fileName = QFileInfo(QString::fromLocal8Bit(where.dli_fname)).absoluteFilePath();
        const QString resourceFile = TPackageRegistry::FindResourceModule(module.fileName);
        if (!resourceFile.isEmpty() && QResource::registerResource(resourceFile, externalResourceRoot))
            module.resourceFile = resourceFile;
        name_ = module.name;
        TPackageRegistry::Instance().Register(module);
    } catch (...) {
        // The entry point reports success whatever happens; the package then runs without
        // a registry entry, which the loader notices when it looks for the package.
    }
}

TPackageEntryPoint::~TPackageEntryPoint() {
    try {
        TPackageRegistry& registry = TPackageRegistry::Instance();
        if (const TLibModule* module = registry.Find(name_)) {
            if (!module->ResourceModuleIsPackage())
                QResource::unregisterResource(module->resourceFile, externalResourceRoot);
            registry.Unregister(name_);
        }
    } catch (...) {
    }
}
