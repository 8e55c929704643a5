/*
 * Checks how TPackageLoader loads, describes and unloads packages, using small packages from
 * TEST_PACKAGES_DIR. Their routines write lines such as "init TstBase" to TestTrace::Log(), which
 * the tests read to learn what ran and in which order. Required packages are loaded before the one
 * that needs them, and go when no loaded package needs them any longer. A refused package makes
 * Load throw, while LoadAll goes on and returns the problems as a list.
 */
#include "TestSupport.h"
#include "TestTrace.h"

#include "_rtl/Exceptions.h"
#include "_rtl/PackageLoader.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new loader for each test, but the log is shared, so SetUp empties it of what
// earlier tests left.
struct Loader : ::testing::Test {
    TPackageLoader loader{{TEST_PACKAGES_DIR}};
    void SetUp() override { TestTrace::Log().clear(); }
};

TEST_F(Loader, LoadsRequiredPackagesFirstInTheirOrderAndUnloadsInReverse) {
    loader.Load("TstTop");
    EXPECT_EQ(TestTrace::Log(),
              QStringList({"init TstBase", "init TstMiddle", "init TstAlpha", "init TstTop"}));
    EXPECT_EQ(loader.LoadedPackages(), QStringList({"TstBase", "TstMiddle", "TstAlpha", "TstTop"}));

    // Still needed by TstTop.
    EXPECT_THROW(loader.Unload("TstMiddle"), Exception);

    // Emptying the log leaves just the "final" lines to compare. Unloading TstTop also takes down
    // the three packages loaded for it.
    TestTrace::Log().clear();
    loader.Unload("TstTop");
    EXPECT_EQ(TestTrace::Log(),
              QStringList({"final TstTop", "final TstAlpha", "final TstMiddle", "final TstBase"}));
    EXPECT_TRUE(loader.LoadedPackages().isEmpty());
}

TEST_F(Loader, APackageNeededTwiceIsLoadedOnceAndStaysWhileNeeded) {
    loader.Load("TstMiddle");
    loader.Load("TstScreen");
    EXPECT_EQ(TestTrace::Log().count("init TstBase"), 1);
    // TstScreen still needs TstBase, so this leaves it loaded. Unloading TstScreen ends the last
    // need, and TstBase goes though it was not unloaded by name.
    loader.Unload("TstMiddle");
    EXPECT_TRUE(loader.IsLoaded("TstBase"));
    EXPECT_FALSE(TestTrace::Log().contains("final TstBase"));
    loader.Unload("TstScreen");
    EXPECT_FALSE(loader.IsLoaded("TstBase"));
}

TEST_F(Loader, RefusesBrokenPackagesByNameWhileTheOthersLoad) {
    const QList<TPackageProblem> problems = loader.LoadAll();

    // QMap keeps its keys sorted, so the comparison does not depend on the order in which LoadAll
    // met the problems.
    QMap<QString, QString> byPackage;
    for (const TPackageProblem& problem : problems)
        byPackage.insert(problem.package, problem.message);
    EXPECT_EQ(byPackage.keys(), QStringList({"TstBroken", "TstBuiltOnNewerBase", "TstBuiltOnOlderBase",
                                             "TstNeedsGhost", "TstNoFinalize"}));
    EXPECT_EQ(byPackage["TstNeedsGhost"],
              "O pacote \"TstNeedsGhost\" requer o pacote \"TstGhost\", que não foi encontrado.");
    EXPECT_EQ(byPackage["TstNoFinalize"], "O pacote \"TstNoFinalize\" não exporta a rotina \"Finalize\".");
    // The dynamic linker's reason, without Qt's words around it.
    EXPECT_EQ(byPackage["TstBroken"],
              "Não foi possível abrir o pacote \"TstBroken\" (" TEST_PACKAGES_DIR
              "/TstBroken.so): o arquivo não pôde ser carregado como biblioteca (file "
              "too short)");

    // Here TstAlpha comes before TstBase, unlike after loading TstTop by itself. UnloadAll below
    // must reverse this order, the one in which the packages were really loaded.
    EXPECT_EQ(loader.LoadedPackages(),
              QStringList({"TstAlpha", "TstBase", "TstMiddle", "TstResource", "TstScreen", "TstTop"}));
    // A refused package runs nothing.
    EXPECT_FALSE(TestTrace::Log().contains("init TstNoFinalize"));
    EXPECT_FALSE(TestTrace::Log().contains("init TstNeedsGhost"));

    TestTrace::Log().clear();
    loader.UnloadAll();
    EXPECT_EQ(TestTrace::Log(), QStringList({"final TstTop", "final TstScreen", "final TstResource",
                                             "final TstMiddle", "final TstBase", "final TstAlpha"}));
}

// As Qt Creator's plug-in manager does with compatVersion: a package built against a version of a
// required package that the one found does not serve would call what is not there.
TEST_F(Loader, RefusesAPackageBuiltAgainstAVersionTheRequiredPackageDoesNotServe) {
    // TstBase is at version 1.2 and serves from 1.1, so the cases lie on either side of the range:
    // 2.0 is too new and 1.0 too old.
    const struct {
        const char* package;
        const char* builtAgainst;
    } cases[] = {{"TstBuiltOnNewerBase", "2.0"}, {"TstBuiltOnOlderBase", "1.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        // Both rounds use the same loader and log, so the log must start empty each time.
        TestTrace::Log().clear();
        try {
            loader.Load(c.package);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      QString("O pacote \"%1\" foi compilado com a versão %2 do pacote \"TstBase\", mas o "
                              "pacote \"TstBase\" encontrado é da versão 1.2 e só serve pacotes compilados "
                              "com as versões 1.1 a 1.2.")
                          .arg(c.package, c.builtAgainst));
        }
        // Nothing of the refused package ran, and what was loaded for it went again.
        EXPECT_EQ(TestTrace::Log(), QStringList({"init TstBase", "final TstBase"}));
        EXPECT_TRUE(loader.LoadedPackages().isEmpty());
    }
    // Within the range the package loads.
    loader.Load("TstScreen");
    // TstScreen was built against 1.1, the lowest version served, so the limit itself is accepted.
    EXPECT_TRUE(loader.IsLoaded("TstBase"));
}

TEST_F(Loader, DescribesAPackageWithoutInitializingIt) {
    const TPackageDescription description = loader.Describe("TstScreen");
    EXPECT_EQ(description.version, "1.0");
    EXPECT_EQ(description.compatVersion, "1.0");
    EXPECT_EQ(description.requiredPackages, QStringList({"TstBase"}));
    EXPECT_EQ(description.requiredVersions, QStringList({"1.1"}));
    EXPECT_EQ(description.units, QStringList({"TstScreenUnit"}));
    // An assertion, not an expectation, because the next lines read element 0 and must not run on
    // an empty list.
    ASSERT_EQ(description.screens.size(), 1);
    EXPECT_EQ(description.screens[0].caption, "Tela de TstScreen");
    EXPECT_EQ(description.screens[0].entryRoutine, "IniProc");
    EXPECT_TRUE(TestTrace::Log().isEmpty());
}

TEST_F(Loader, CallsAnExportedRoutineAndNamesAMissingOne) {
    loader.Load("TstScreen");
    // The cast must match the routine's real signature, with no argument and no result, as nothing
    // checks it. The pointer is good while TstScreen stays loaded.
    auto iniProc = reinterpret_cast<void (*)()>(loader.Routine("TstScreen", "IniProc"));
    iniProc();
    EXPECT_EQ(TestTrace::Log().last(), "IniProc TstScreen");
    try {
        loader.Routine("TstScreen", "Inexistente");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "O pacote \"TstScreen\" não exporta a rotina \"Inexistente\".");
    }
}

} // namespace
