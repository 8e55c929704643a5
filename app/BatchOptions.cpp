/*
 * Declares the batch run's command line options and turns a parsed command line into a
 * TBatchOptions or a refusal. One table, valueOptions, serves both directions: CommandLineOptions
 * makes a parser option from each row, and Read uses the same rows to recognise a batch option and
 * to store its value. Read needs a parser that was given these options and has already parsed its
 * arguments. It checks the combination first and stores the values afterwards, so a refusal leaves
 * the table's fields untouched.
 */
#include "BatchOptions.h"

#include <QCommandLineParser>

namespace BatchOptions {
namespace {

const QString reportName = QStringLiteral("relatorio");

struct TValueOption {
    const char* name;
    const char* valueName;
    const char* description;
    // A pointer to member, so that Read stores through options.*option.value with no branch for
    // each option.
    std::optional<QString> TBatchOptions::*value;
};

// A row here and a field in TBatchOptions are enough for a new option with a value to be declared,
// checked and stored.
const TValueOption valueOptions[] = {
    {"layout", "N", "o layout do relatório, contado de 1 na ordem da lista de layouts da tela.",
     &TBatchOptions::layout},
    {"de", "DD/MM/AAAA", "o início do período, digitado como na tela.", &TBatchOptions::start},
    {"ate", "DD/MM/AAAA", "o fim do período, digitado como na tela.", &TBatchOptions::end},
    {"filial", "CÓDIGOS", "as filiais, separadas por vírgula (sem a opção, todas).",
     &TBatchOptions::branches},
    {"caixa", "CHAVES",
     "os caixas, cada um pela filial seguida do caixa (0001001), separados por vírgula (sem a opção, "
     "todos).",
     &TBatchOptions::registers},
    {"funcao", "CÓDIGOS",
     "as funções, pelos seus códigos (TRO_OPE), separados por vírgula (sem a opção, todas).",
     &TBatchOptions::operations},
    {"saida", "ARQUIVO", "o arquivo em que o relatório é gravado: .pdf, .csv ou .xlsx.",
     &TBatchOptions::output},
};

const QString layoutsName = QStringLiteral("layouts");
// The program's other commands, which a batch run does not go with.
const QStringList otherCommands = {QStringLiteral("abrir"), QStringLiteral("packages"),
                                   QStringLiteral("demo-db")};

} // namespace

QList<QCommandLineOption> CommandLineOptions() {
    QList<QCommandLineOption> options{
        QCommandLineOption(
            reportName,
            QStringLiteral("Grava o relatório de código CÓDIGO (Acl471) sem abrir janela, com as "
                           "escolhas das opções abaixo, para rodar agendado."),
            QStringLiteral("CÓDIGO")),
        QCommandLineOption(layoutsName,
                           QStringLiteral("Com --relatorio: lista os layouts do relatório, numerados."))};
    for (const TValueOption& option : valueOptions)
        options << QCommandLineOption(QString::fromUtf8(option.name),
                                      QStringLiteral("Com --relatorio: ") +
                                          QString::fromUtf8(option.description),
                                      QString::fromUtf8(option.valueName));
    return options;
}

QString Read(const QCommandLineParser& parser, TBatchOptions& options) {
    const bool batch = parser.isSet(reportName);
    options.requested = batch;
    if (batch)
        options.report = parser.value(reportName).trimmed();
    // optionNames() repeats a name given twice. Here each name stays once, in the order typed, so
    // the refusal is about the first offending option.
    QStringList given;
    for (const QString& name : parser.optionNames())
        if (!given.contains(name))
            given << name;
    for (const QString& name : given) {
        const bool batchOption =
            name == reportName || name == layoutsName ||
            std::any_of(std::begin(valueOptions), std::end(valueOptions),
                        [&](const TValueOption& o) { return name == QLatin1String(o.name); });
        // With `--caixa 0001001` alone, caixa is found in the table while batch is false, so the
        // run is refused rather than the option ignored.
        if (batchOption && !batch)
            return QStringLiteral("A opção --%1 só vale com --relatorio.").arg(name);
        if (batch && otherCommands.contains(name))
            return QStringLiteral("A opção --relatorio não vai junto com --%1.").arg(name);
        // Counted in the parser's own list, since given has no repeats. Only batch options are
        // held to this: a repeated --config passes here.
        if (batchOption && parser.optionNames().count(name) > 1)
            return QStringLiteral("A opção --%1 foi dada mais de uma vez.").arg(name);
    }
    if (!batch)
        return QString();
    // Reached by `--relatorio ""` and by a code of blanks alone, which trimming has emptied.
    if (options.report.isEmpty())
        return QStringLiteral("A opção --relatorio precisa do código do relatório (por exemplo, Acl471).");
    options.listLayouts = parser.isSet(layoutsName);
    // Values are kept as typed, blanks included; isSet tells an option given empty from one left
    // out, which value() alone would not.
    for (const TValueOption& option : valueOptions)
        if (parser.isSet(QString::fromUtf8(option.name)))
            options.*option.value = parser.value(QString::fromUtf8(option.name));
    return QString();
}

} // namespace BatchOptions
