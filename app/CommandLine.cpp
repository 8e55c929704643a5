/*
 * Turns the program's arguments into a THostOptions and builds the help text, both from the one
 * option list that allOptions gives. ParseCommandLine goes from syntax to stray arguments to the
 * option values, and leaves the batch options and their combinations to BatchOptions::Read last.
 * An error is returned as text in options.error; nothing is printed and the program is not ended
 * here.
 */
#include "CommandLine.h"

#include "_rtl/HostSettings.h"
#include "_rtl/ProgramFolders.h"

#include <QCommandLineParser>

namespace {
// An option with no value name, like this one, is a plain flag to the parser; refusal relies on
// the same distinction.
const QCommandLineOption
    packagesOption(QStringLiteral("packages"),
                   QStringLiteral("Lista os pacotes encontrados, com os pacotes que cada um "
                                  "requer, em ordem, e suas units; não abre janela."));
const QCommandLineOption openOption(QStringLiteral("abrir"),
                                    QStringLiteral("Inicia com a tela do pacote aberta."),
                                    QStringLiteral("PACOTE"));
const QCommandLineOption demoOption(QStringLiteral("demo-db"),
                                    QStringLiteral("Grava o banco de demonstração em CAMINHO (nunca sobre um "
                                                   "arquivo que já existe)."),
                                    QStringLiteral("CAMINHO"));
const QCommandLineOption configOption(QStringLiteral("config"),
                                      QStringLiteral("Usa este arquivo de configuração."),
                                      QStringLiteral("ARQUIVO"));
// Declared here instead of through the parser's addHelpOption(), whose description would not be
// this text.
const QCommandLineOption helpOption(QStringList{QStringLiteral("help"), QStringLiteral("h")},
                                    QStringLiteral("Mostra esta ajuda."));

QString folderList(const QStringList& folders) {
    return folders.isEmpty() ? QStringLiteral("(nenhuma)") : folders.join(QStringLiteral(", "));
}

// The parser and refusal both take their options from here, so an option added to this list is
// also covered by the refusal messages.
QList<QCommandLineOption> allOptions() {
    return QList<QCommandLineOption>{packagesOption, openOption, demoOption, configOption, helpOption} +
           BatchOptions::CommandLineOptions();
}

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Retaguarda: o programa que carrega os pacotes da retaguarda "
                       "e abre suas telas."));
    parser.addOptions(allOptions());
}

// One letter takes a single dash: "h" gives "-h" and "help" gives "--help".
QString optionText(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// What is wrong with a command line that the parser refused, in our words: the parser's own are
// English.
QString refusal(const QCommandLineParser& parser, const QStringList& arguments) {
    // Unknown names are looked at first, because the parser reports them itself; the other causes
    // have to be worked out from the arguments.
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.size() == 1)
        return QStringLiteral("A opção %1 não é conhecida.").arg(optionText(unknown.first()));
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString& name : unknown)
            names << optionText(name);
        return QStringLiteral("As opções %1 não são conhecidas.").arg(names.join(QStringLiteral(", ")));
    }
    for (const QCommandLineOption& option : allOptions()) {
        const bool takesValue = !option.valueName().isEmpty();
        for (const QString& name : option.names()) {
            // Only the last argument can lack its value, since an earlier option takes whatever
            // follows it. `retaguarda --saida` is told that --saida needs ARQUIVO. The size test
            // leaves out the program's own name, which is the first argument.
            if (takesValue && arguments.size() > 1 && arguments.last() == optionText(name))
                return QStringLiteral("Falta o valor da opção %1 (%2).")
                    .arg(optionText(name), option.valueName());
            // Finds a flag given a value, such as `--packages=x`. The equals sign is part of the
            // comparison, so a longer name with the same beginning does not match.
            for (const QString& argument : arguments)
                if (!takesValue && argument.startsWith(optionText(name) + QLatin1Char('=')))
                    return QStringLiteral("A opção %1 não leva valor.").arg(optionText(name));
        }
    }
    return QStringLiteral("A linha de comando não pôde ser entendida.");
}
} // namespace

THostOptions ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    addOptions(parser);
    THostOptions options;
    // parse() is used rather than process(), which would print its own message and exit on an
    // error.
    if (!parser.parse(arguments)) {
        options.error = refusal(parser, arguments);
        return options;
    }
    // The program takes no positional arguments, so a word left over is refused; the first one is
    // named.
    if (!parser.positionalArguments().isEmpty()) {
        options.error =
            QStringLiteral("Argumento não reconhecido: %1").arg(parser.positionalArguments().first());
        return options;
    }
    options.help = parser.isSet(helpOption);
    options.listPackages = parser.isSet(packagesOption);
    // value() is empty for an option that was not given, so for these three an empty value and a
    // missing option look the same.
    options.openPackage = parser.value(openOption);
    options.demoDatabase = parser.value(demoOption);
    options.settingsFile = parser.value(configOption);
    // Read's result is the error itself, empty when the options agree. The fields above are
    // already filled by then, so help may be set along with an error.
    options.error = BatchOptions::Read(parser, options.batch);
    return options;
}

// The parser's fixed headings are English and are replaced in its finished text. The paths are
// appended after that, so a folder whose name contains one of those words is shown unchanged.
QString HelpText() {
    QCommandLineParser parser;
    addOptions(parser);
    return parser.helpText()
               .replace(QStringLiteral("Usage:"), QStringLiteral("Uso:"))
               .replace(QStringLiteral("[options]"), QStringLiteral("[opções]"))
               .replace(QStringLiteral("Options:"), QStringLiteral("Opções:")) +
           QStringLiteral("\nArquivo de configuração: %1\n"
                          "(outro com --config ARQUIVO ou com a variável RETAGUARDA_CONFIG)\n"
                          "Pastas de pacotes: %2\nPastas de ajuda: %3\nPastas de layouts de relatório: %4\n")
               .arg(THostSettings::Path(), folderList(ProgramFolders::Packages()),
                    folderList(ProgramFolders::Help()), folderList(ProgramFolders::Reports()));
}
