#include "HostProgram.h"

#include "BatchRun.h"
#include "CommandLine.h"
#include "GraphicalSession.h"
#include "HostMainWindow.h"
#include "PackageListing.h"

#include "_ger/ConnectionSettings.h"
#include "_ger/DBGeral.h"
#include "_ger/DemoDatabase.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"
#include "_rtl/PackageLoader.h"
#include "_rtl/ProgramFolders.h"
#include "_vcl/EventBoundary.h"
#include "_vcl/SuiteLanguage.h"
#include "_vcl/TApplication.h"
#include "_vcl/TGuardedApplication.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "retaguarda: " << message << '\n';
    return 1;
}

QString describeDatabase() {
    const TConnectionSettings settings = TConnectionSettings::FromHostSettings();
    switch (settings.Engine()) {
    case TDatabaseEngine::SQLite:
        return QStringLiteral("Banco SQLite: %1")
            .arg(settings.Database().isEmpty() ? TdtmDBGeral::DefaultDatabasePath() : settings.Database());
    case TDatabaseEngine::Firebird:
        return settings.Host().isEmpty()
                   ? QStringLiteral("Banco Firebird: %1").arg(settings.Database())
                   : QStringLiteral("Banco Firebird: %1:%2").arg(settings.Host(), settings.Database());
    case TDatabaseEngine::ODBC:
        return QStringLiteral("Fonte de dados ODBC: %1").arg(settings.Database());
    case TDatabaseEngine::MariaDB:
        return QStringLiteral("Servidor MariaDB: %1:%2").arg(settings.Host(), settings.Database());
    }
    return QString();
}

// Runs outside the event loop, so nothing a package raises may escape unreported.
int runCommand(const THostOptions& options) {
    QCoreApplication core(
        *new int(1), new char* [1] { const_cast<char*>("retaguarda") });
    if (options.help) {
        QTextStream(stdout) << HelpText();
        return 0;
    }
    try {
        // What the program reads of the settings file is read only from a file that passed.
        THostSettings::Check();
        if (options.listPackages) {
            TPackageLoader loader(PackageFolders());
            QTextStream out(stdout), errors(stderr);
            ListPackages(loader, out, errors);
            return 0;
        }
        // What the packages add to the demonstration database comes with them.
        TPackageLoader loader(PackageFolders());
        for (const TPackageProblem& problem : loader.LoadAll())
            fail(problem.message);
        TDemoDatabase::Write(options.demoDatabase);
        QTextStream(stdout)
            << QStringLiteral("Banco de demonstração gravado em %1.\n").arg(options.demoDatabase);
        return 0;
    } catch (const Exception& e) {
        return fail(e.Message());
    }
}

std::unique_ptr<TGuardedApplication> startApplication(int& argc, char** argv) {
    TGraphicalSessionGuard guard;
    return std::make_unique<TGuardedApplication>(argc, argv);
}

int runBackOffice(int argc, char** argv, const THostOptions& options) {
    const std::unique_ptr<TGuardedApplication> application_ = startApplication(argc, argv);
    TGuardedApplication& app = *application_;
    const QString languageProblem = SuiteLanguage::Install();
    if (!languageProblem.isEmpty())
        fail(languageProblem);
    QApplication::setApplicationName(QStringLiteral("retaguarda"));
    QApplication::setApplicationDisplayName(QStringLiteral("Retaguarda"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);

    TApplication application;
    application.SetHelpFolders(HelpFolders());

    const auto refuseStart = [](const Exception& e) {
        fail(e.Message());
        QMessageBox::critical(nullptr, QStringLiteral("Retaguarda"), e.Message());
        return 1;
    };
    // The data module exists, connected, before any screen.
    TdtmDBGeral dataModule;
    QString database;
    try {
        database = describeDatabase();
    } catch (const Exception& e) {
        return refuseStart(e);
    }

    // The packages come before the database: on the first start the demonstration database is
    // written, and what each package adds to it comes with the package.
    TPackageLoader loader(PackageFolders());
    const QList<TPackageProblem> problems = loader.LoadAll();
    for (const TPackageProblem& problem : problems)
        fail(problem.message);
    try {
        dataModule.OpenFromSettings();
    } catch (const Exception& e) {
        loader.UnloadAll();
        return refuseStart(e);
    }

    int exitCode = 0;
    {
        THostMainWindow window(loader);
        application.SetMdiArea(window.MdiArea());
        window.SetDatabaseDescription(database);
        window.SetDemonstration(dataModule.IsDemonstration());
        window.show();
        window.ShowLoadProblems(problems);
        if (!options.openPackage.isEmpty())
            QTimer::singleShot(0, &window, [&window, package = options.openPackage] {
                EventBoundary::Handle([&] { window.OpenScreen(package); });
            });
        exitCode = app.exec();
        application.DestroyForms();
    }
    loader.UnloadAll();
    dataModule.Close();
    return exitCode;
}

} // namespace

QStringList PackageFolders() {
    return ProgramFolders::Packages() << THostSettings::PackagesFolder();
}

QStringList HelpFolders() {
    return ProgramFolders::Help() << THostSettings::HelpFolder();
}

int RunHost(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const THostOptions options = ParseCommandLine(arguments);
    if (!options.error.isEmpty()) {
        fail(options.error + QStringLiteral("\nUse --help para ver as opções."));
        return options.batch.Requested() ? int(TBatchExit::BadOptions) : 1;
    }
    if (!options.settingsFile.isEmpty())
        THostSettings::SetPath(QFileInfo(options.settingsFile).absoluteFilePath());
    if (options.batch.Requested())
        return RunBatch(argc, argv, options.batch);
    if (options.help || options.listPackages || !options.demoDatabase.isEmpty())
        return runCommand(options);
    return runBackOffice(argc, argv, options);
}
