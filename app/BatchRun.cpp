#include "BatchRun.h"

#include "BatchProgress.h"
#include "BatchReports.h"
#include "BatchScreen.h"
#include "HostMainWindow.h"
#include "HostProgram.h"

#include "_frm/TfrmDadosGerRel.h"
#include "_ger/DBGeral.h"
#include "_mrv/Pesqlista.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"
#include "_rtl/PackageLoader.h"
#include "_rtl/TerminationSignals.h"
#include "_vcl/ErrorMessages.h"
#include "_vcl/TApplication.h"
#include "_vcl/TGuardedApplication.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTextStream>

#include <memory>

namespace {

// A run that cannot go on: how it ends and what it says.
struct TBatchStop {
    TBatchExit exit;
    QString message;
    // The screen's own words are told as they are; the program's own carry its name.
    bool screenMessage = false;
};

[[noreturn]] void Stop(TBatchExit exit, const QString& message) {
    throw TBatchStop{exit, message};
}

// Qt's own notes (no runtime folder, a plug-in's remark) are no part of a report's run: the
// standard error of a scheduled job carries only what the run has to say.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << "retaguarda: " << text << '\n';
}

const TBatchReport& ReportOf(const TBatchOptions& options) {
    const TBatchReport* report = BatchReports::Find(options.report);
    if (!report)
        Stop(TBatchExit::BadOptions,
             QStringLiteral("Opção --relatorio: não há relatório \"%1\" que rode em lote "
                            "(há: %2).")
                 .arg(options.report, BatchReports::Codes().join(QStringLiteral(", "))));
    return *report;
}

void CheckOutput(const TBatchOptions& options) {
    if (!options.output || options.output->trimmed().isEmpty())
        Stop(TBatchExit::BadOptions,
             QStringLiteral(
                 "Falta a opção --saida ARQUIVO: o arquivo .pdf, .csv ou .xlsx em que o relatório é "
                 "gravado."));
    const QString suffix = QFileInfo(*options.output).suffix().toLower();
    if (!TReportDesignerDialog::SaveAsSuffixes().contains(suffix))
        Stop(TBatchExit::BadOptions,
             QStringLiteral("Opção --saida: o relatório não é gravado como \"%1\": use um "
                            "arquivo .pdf, .csv ou .xlsx.")
                 .arg(*options.output));
}

// The codes of a filter's option, as the lookup separates them; blanks around each go.
QStringList CodesOf(const QString& value) {
    QStringList codes;
    for (const QString& code : value.split(Pesqlista::CodeListSeparator))
        if (!code.trimmed().isEmpty())
            codes << code.trimmed();
    return codes;
}

class TBatchRun {
public:
    TBatchRun(const TBatchOptions& options, const TBatchReport& report)
        : options_(options)
        , report_(report) {}

    ~TBatchRun() { ErrorMessages::SetTaker({}); }

    void Run() {
        // Every message the screen would show in a box comes here; the first one ends the run.
        ErrorMessages::SetTaker([this](ErrorMessages::TKind kind, const QString& text) {
            if (!message_)
                message_ = TBatchStop{kind == ErrorMessages::TKind::Refusal ? TBatchExit::Refused
                                                                            : TBatchExit::Failed,
                                      text, true};
        });
        TApplication application;
        application.SetHelpFolders(HelpFolders());
        TdtmDBGeral dataModule;
        // The packages come before the database, as at the program's start: the demonstration
        // database is written on the first run, and what each package adds to it comes with it.
        TPackageLoader loader(PackageFolders());
        for (const TPackageProblem& problem : loader.LoadAll())
            QTextStream(stderr) << "retaguarda: " << problem.message << '\n';
        try {
            dataModule.OpenFromSettings();
        } catch (const Exception& e) {
            Stop(TBatchExit::Failed, e.Message());
        }
        // Made-up data must never pass for real figures, least of all in a file sent on unseen.
        if (dataModule.IsDemonstration())
            QTextStream(stderr) << "retaguarda: " << TdtmDBGeral::DemonstrationMarking()
                                << ": o relatório sai do banco de demonstração, de dados inventados.\n";
        {
            THostMainWindow window(loader);
            application.SetMdiArea(window.MdiArea());
            // The screens go before the packages whose code they run, whatever ends the run.
            const auto closeScreens = qScopeGuard([&] { application.DestroyForms(); });
            window.show();
            window.activateWindow();
            RunOnScreen(OpenScreen(window));
        }
        loader.UnloadAll();
        dataModule.Close();
    }

private:
    // Opens the screen through its package's entry, as the host's menu does, and waits for
    // its first activation, where the screen takes the installation's settings.
    TfrmDadosGerRel& OpenScreen(THostMainWindow& window) {
        try {
            window.OpenScreen(report_.package, report_.screenCaption);
        } catch (const Exception& e) {
            Stop(TBatchExit::Failed, e.Message());
        }
        TakeMessage();
        TfrmDadosGerRel* screen = nullptr;
        for (TForm* form : Application->Forms())
            if (auto* reportScreen = qobject_cast<TfrmDadosGerRel*>(form);
                reportScreen && reportScreen->ReportCode() == report_.code)
                screen = reportScreen;
        if (!screen)
            Stop(TBatchExit::Failed, QStringLiteral("O pacote \"%1\" não abriu a tela do relatório \"%2\".")
                                         .arg(report_.package, report_.code));
        const QDeadlineTimer deadline(10000);
        while (Application->ActiveForm() != screen && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        TakeMessage();
        return *screen;
    }

    void RunOnScreen(TfrmDadosGerRel& form) {
        TBatchScreen screen(form);
        const QStringList layouts = screen.Layouts();
        if (options_.listLayouts) {
            QTextStream out(stdout);
            for (qsizetype i = 0; i < layouts.size(); ++i)
                out << (i + 1) << "  " << layouts[i] << '\n';
            return;
        }
        if (options_.layout)
            ChooseLayout(screen, layouts);
        for (const TBatchFilter& filter : report_.filters)
            if (const std::optional<QString>& codes = options_.*filter.codes)
                ChooseList(screen, filter, *codes);
        if (options_.start)
            screen.TypeDate(report_.startDate, *options_.start);
        if (options_.end)
            screen.TypeDate(report_.endDate, *options_.end);
        TakeMessage();

        const QString fileName = QFileInfo(*options_.output).absoluteFilePath();
        TBatchProgress progress;
        form.rpddPadrao->SetWatch(&progress);
        const auto noWatch = qScopeGuard([&form] { form.rpddPadrao->SetWatch(nullptr); });
        screen.SaveAs(fileName);
        TakeMessage();
        if (!QFileInfo::exists(fileName))
            Stop(TBatchExit::Failed, QStringLiteral("O relatório não foi gravado em \"%1\".").arg(fileName));
    }

    void ChooseLayout(TBatchScreen& screen, const QStringList& layouts) {
        bool isNumber = false;
        const int number = options_.layout->trimmed().toInt(&isNumber);
        if (!isNumber || number < 1 || number > layouts.size())
            Stop(TBatchExit::BadOptions,
                 QStringLiteral("Opção --layout: \"%1\" não é um layout do relatório %2, "
                                "que tem os layouts de 1 a %3 (--layouts os lista).")
                     .arg(*options_.layout, report_.code)
                     .arg(layouts.size()));
        screen.ChooseLayout(number - 1);
        TakeMessage();
    }

    void ChooseList(TBatchScreen& screen, const TBatchFilter& filter, const QString& value) {
        if (!screen.CanChooseList(filter))
            ChooseOnAnotherLayout(screen, filter, value);
        else
            ChooseListHere(screen, filter, value);
    }

    void ChooseListHere(TBatchScreen& screen, const TBatchFilter& filter, const QString& value) {
        const QStringList missing = screen.ChooseList(filter, CodesOf(value));
        TakeMessage();
        if (missing.isEmpty())
            return;
        QStringList quoted;
        for (const QString& code : missing)
            quoted << QStringLiteral("\"%1\"").arg(code);
        QString refusal = missing.size() == 1 ? filter.notOne : filter.notAny;
        if (!filter.narrowedBy.isEmpty()) {
            const TBatchFilter* narrowing = nullptr;
            for (const TBatchFilter& other : report_.filters)
                if (other.option == filter.narrowedBy)
                    narrowing = &other;
            if (narrowing && options_.*narrowing->codes && !CodesOf(*(options_.*narrowing->codes)).isEmpty())
                refusal += QLatin1Char(' ') + filter.narrowedText;
        }
        Stop(TBatchExit::BadOptions, QStringLiteral("Opção --%1: %2 %3.")
                                         .arg(filter.option, quoted.join(QStringLiteral(", ")), refusal));
    }

    // A filter that the chosen layout switches off keeps the choice made before the layout
    // was chosen: the user makes it on the first layout that lets it be made, then comes
    // back to the layout.
    void ChooseOnAnotherLayout(TBatchScreen& screen, const TBatchFilter& filter, const QString& value) {
        if (filter.option == QLatin1String("filial") && THostSettings::OneBranchInstallation())
            Stop(TBatchExit::BadOptions,
                 QStringLiteral("Opção --filial: esta instalação trabalha com uma filial só (a filial %1, "
                                "[installation] one_branch), e a tela não deixa escolher outra.")
                     .arg(THostSettings::CurrentBranch()));
        const int chosen = screen.Layout();
        for (int layout = 0; layout < screen.Layouts().size(); ++layout) {
            if (layout == chosen)
                continue;
            screen.ChooseLayout(layout);
            TakeMessage();
            if (!screen.CanChooseList(filter))
                continue;
            ChooseListHere(screen, filter, value);
            screen.ChooseLayout(chosen);
            TakeMessage();
            return;
        }
        screen.ChooseLayout(chosen);
        Stop(
            TBatchExit::BadOptions,
            QStringLiteral("Opção --%1: a tela não deixa escolher a lista deste filtro.").arg(filter.option));
    }

    // Ends the run on the first message that the screen gave.
    void TakeMessage() {
        if (message_)
            throw *message_;
    }

    const TBatchOptions& options_;
    const TBatchReport& report_;
    std::optional<TBatchStop> message_;
};

// A run that a signal ended ends with the code the shell gives a program the signal ended.
int stoppedBySignal(int exitCode) {
    const int signal = TerminationSignals::Requested();
    return signal != 0 ? TerminationSignals::ExitCode(signal) : exitCode;
}

} // namespace

int RunBatch(int argc, char** argv, const TBatchOptions& options) {
    try {
        const TBatchReport& report = ReportOf(options);
        if (!options.listLayouts)
            CheckOutput(options);
        // Before Qt's platform starts: a scheduled run has no display, and a run from a
        // desktop opens no window on it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QtMessageHandler previousHandler = qInstallMessageHandler(QuietQt);
        TGuardedApplication app(argc, argv);
        // Asked to end, the run stops where it is and writes nothing: the report's rows stop
        // coming (TReportRows) and any loop it waits in ends.
        TerminationSignals::Install(
            [](int signal) { QCoreApplication::exit(TerminationSignals::ExitCode(signal)); });
        const auto uninstall = qScopeGuard([] { TerminationSignals::Uninstall(); });
        QApplication::setApplicationName(QStringLiteral("retaguarda"));
        QApplication::setApplicationDisplayName(QStringLiteral("Retaguarda"));
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
            QApplication::setStyle(style);
        try {
            TBatchRun(options, report).Run();
        } catch (...) {
            qInstallMessageHandler(previousHandler);
            throw;
        }
        qInstallMessageHandler(previousHandler);
        return int(TBatchExit::Written);
    } catch (const TBatchStop& stop) {
        QTextStream(stderr) << (stop.screenMessage ? QString() : QStringLiteral("retaguarda: "))
                            << stop.message << '\n';
        return stoppedBySignal(int(stop.exit));
    } catch (const Exception& e) {
        QTextStream(stderr) << "retaguarda: " << e.Message() << '\n';
        return stoppedBySignal(int(TBatchExit::Failed));
    }
}
