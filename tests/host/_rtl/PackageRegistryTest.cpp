/*
 * Loads a copy of a small package library from a temporary folder and checks what the registry
 * then holds about it. The folder decides the case: alone, the package serves its built-in
 * resources; with a .rcc file beside it, the resources come from that file. Each test loads the
 * library, finds the module by name, reads a resource through the path the module gives, then
 * unloads the library and expects the entry to be gone.
 */
#include "_rtl/PackageRegistry.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty string, so a wrong resource path shows up as a
    // failed text comparison.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Attaching a copy of TstResource from a folder of its own, with or without a resource file
// beside it.
struct AttachedPackage {
    QTemporaryDir folder;
    QLibrary library;

    explicit AttachedPackage(bool withResourceFile) {
        QFile::copy(TEST_PACKAGES_DIR "/TstResource.so", folder.filePath("TstResource.so"));
        if (withResourceFile)
            QFile::copy(TEST_RESOURCES_DIR "/TstResource.rcc", folder.filePath("TstResource.rcc"));
        library.setFileName(folder.filePath("TstResource.so"));
    }
};

TEST(PackageRegistry, AttachRegistersThePackageWithItsBuiltInResources) {
    AttachedPackage package(false);
    ASSERT_TRUE(package.library.load()) << package.library.errorString().toStdString();
    const TLibModule* module = TPackageRegistry::Instance().Find("TstResource");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->fileName, package.folder.filePath("TstResource.so"));
    EXPECT_TRUE(module->ResourceModuleIsPackage());
    EXPECT_EQ(readText(module->ResourcePath("texto.txt")), "embutido");

    ASSERT_TRUE(package.library.unload());
    EXPECT_EQ(TPackageRegistry::Instance().Find("TstResource"), nullptr);
}

TEST(PackageRegistry, AResourceFileBesideThePackageIsUsedAndFreedOnDetach) {
    AttachedPackage package(true);
    ASSERT_TRUE(package.library.load()) << package.library.errorString().toStdString();
    const TLibModule* module = TPackageRegistry::Instance().Find("TstResource");
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->ResourceModuleIsPackage());
    EXPECT_EQ(module->resourceFile, package.folder.filePath("TstResource.rcc"));
    // Copied out of the module before the unload, because the path is checked once more after the
    // module has left the registry.
    const QString externalText = module->ResourcePath("texto.txt");
    EXPECT_EQ(readText(externalText), "externo");

    ASSERT_TRUE(package.library.unload());
    EXPECT_EQ(TPackageRegistry::Instance().Find("TstResource"), nullptr);
    EXPECT_FALSE(QFile::exists(externalText));
}

} // namespace
