#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <optional>

class QCommandLineParser;

// What a batch run of a report was asked for on the command line: `retaguarda --relatorio
// CÓDIGO ...`. An option left out is unset; one given empty (`--caixa ""`) is set and empty.
struct TBatchOptions {
    QString report;                    // --relatorio
    bool listLayouts = false;          // --layouts
    std::optional<QString> layout;     // --layout N, from 1
    std::optional<QString> start;      // --de DD/MM/AAAA
    std::optional<QString> end;        // --ate DD/MM/AAAA
    std::optional<QString> branches;   // --filial CÓDIGOS
    std::optional<QString> registers;  // --caixa CHAVES
    std::optional<QString> operations; // --funcao CÓDIGOS
    std::optional<QString> output;     // --saida ARQUIVO

    // Set while --relatorio is given, empty or not.
    bool requested = false;

    bool Requested() const { return requested; }
};

namespace BatchOptions {

// The options of the batch run, for the program's command line.
QList<QCommandLineOption> CommandLineOptions();

// Reads them from a parsed command line. Returns the refusal, in the user's words, of options
// that cannot go together (a batch option without --relatorio, one given twice, --relatorio
// with another of the program's commands); empty when they can.
QString Read(const QCommandLineParser& parser, TBatchOptions& options);

} // namespace BatchOptions
