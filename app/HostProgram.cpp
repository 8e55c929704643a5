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
#include "_rtl/ProcessSecrets.h"
#include "_rtl/ProgramFolders.h"
#include "_rtl/TerminationSignals.h"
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

QString describeDatabase(const TConnectionSettings& settings) {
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
    // The application keeps these for as long as it lives.
    char programName[] = "retaguarda";
    char* arguments[] = {programName, nullptr};
    int argumentCount = 1;
    QCoreApplication core(argumentCount, arguments);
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
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);

    TApplication application;
    NameProgram(application);
    application.SetHelpFolders(HelpFolders());
    // Asked to end (a logout, a service manager, Ctrl+C), the program leaves whatever loop it is
    // in, a dialog's included; what it was doing ends as a cancelled dialog would.
    TerminationSignals::Install(
        [](int signal) { QCoreApplication::exit(TerminationSignals::ExitCode(signal)); });
    const auto exitCode = [](int code) {
        const int signal = TerminationSignals::Requested();
        return signal != 0 ? TerminationSignals::ExitCode(signal) : code;
    };

    const auto refuseStart = [&](const Exception& e) {
        fail(e.Message());
        QMessageBox::critical(nullptr, QStringLiteral("Retaguarda"), e.Message());
        return exitCode(1);
    };
    // The data module exists, connected, before any screen. The settings are read once: the
    // variable that holds the password goes from the environment as soon as it is read.
    TdtmDBGeral dataModule;
    TConnectionSettings settings;
    QString database;
    try {
        settings = TConnectionSettings::FromHostSettings();
        database = describeDatabase(settings);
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
        dataModule.Open(settings);
    } catch (const Exception& e) {
        loader.UnloadAll();
        return refuseStart(e);
    }

    int result = 0;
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
        result = app.exec();
        // Ended by a signal, perhaps from inside a dialog: now that every handler has returned,
        // the window closes as it does for the user, each screen's close step included.
        if (TerminationSignals::Requested())
            window.close();
        application.DestroyForms();
    }
    loader.UnloadAll();
    dataModule.Close();
    TerminationSignals::Uninstall();
    return exitCode(result);
}

} // namespace

void NameProgram(TApplication& application) {
    QApplication::setApplicationName(QStringLiteral("retaguarda"));
    // No application display name: the platform would add it to the title of every window.
    application.SetTitle(QStringLiteral("Retaguarda"));
}

QStringList PackageFolders() {
    return ProgramFolders::Packages() << THostSettings::PackagesFolder();
}

QStringList HelpFolders() {
    return ProgramFolders::Help() << THostSettings::HelpFolder();
}

int RunHost(int argc, char** argv) {
    // Before any password is read: a core file would hold it.
    ProcessSecrets::KeepOutOfCoreDumps();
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
