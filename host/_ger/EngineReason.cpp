/*
 * Turns a QSqlError into a piece of a sentence for the user. Described takes the engine's text,
 * FaultOf looks it up in a table of known pieces, and WordsOf gives the Portuguese for the fault
 * found. For a text the table lacks, SystemReason is asked, and failing that the engine's text
 * stands alone. Faults are told apart by the text and not by error codes, so an engine that words
 * a fault differently ends in Other.
 */
#include "EngineReason.h"

#include "_rtl/SystemReason.h"

namespace EngineReason {
namespace {

// One row of the table that FaultOf searches from the top. The pieces are plain ASCII, as they are
// read as Latin-1, and leave out what varies from one message to the next, such as the name of a
// table or a host.
struct TKnownText {
    const char* text; // as the engine writes it, matched without regard to letter case
    TFault fault;
    // Null in the rows that give two values, which match on `text` alone. A message like "Table
    // 'loja.caixa' doesn't exist" needs both pieces, since the table's name stands between them.
    const char* alsoText = nullptr; // a second piece that must occur too
};

// SQLite, Firebird and MariaDB, in the texts each of them gives for the faults a shop meets.
const TKnownText knownTexts[] = {
    // SQLite
    {"database is locked", TFault::Locked},
    {"database table is locked", TFault::Locked},
    {"file is not a database", TFault::NotADatabase},
    {"database disk image is malformed", TFault::Corrupt},
    {"database or disk is full", TFault::DiskFull},
    {"attempt to write a readonly database", TFault::ReadOnly},
    {"unable to open database file", TFault::CannotOpen},
    {"disk i/o error", TFault::DiskError},
    {"no such table", TFault::MissingTable},
    // Firebird
    {"unable to complete network request", TFault::ServerNotAnswering},
    {"error writing data to the connection", TFault::ServerNotAnswering},
    {"error reading data from the connection", TFault::ServerNotAnswering},
    {"connection lost to database", TFault::ServerNotAnswering},
    {"connection shutdown", TFault::ServerNotAnswering},
    {"connection rejected by remote interface", TFault::ServerNotAnswering},
    {"your user name and password are not defined", TFault::Login},
    {"lock time-out on wait transaction", TFault::Locked},
    {"lock conflict on no wait transaction", TFault::Locked},
    {"is not a valid database", TFault::NotADatabase},
    {"table unknown", TFault::MissingTable},
    // MariaDB
    {"can't connect to server", TFault::ServerNotAnswering},
    {"can't connect to mysql server", TFault::ServerNotAnswering},
    {"can't connect to local server", TFault::ServerNotAnswering},
    {"lost connection to server", TFault::ServerNotAnswering},
    {"lost connection to mysql server", TFault::ServerNotAnswering},
    {"server has gone away", TFault::ServerNotAnswering},
    {"access denied for user", TFault::Login},
    {"lock wait timeout exceeded", TFault::Locked},
    {"unknown database", TFault::UnknownDatabase},
    {"table '", TFault::MissingTable, "doesn't exist"},
};

// The words start in lower case and end without a period, so that they fit after a colon in a
// longer message.
QString WordsOf(TFault fault) {
    switch (fault) {
    // Other has no words: the empty string returned at the end tells Described to look further.
    case TFault::Other:
        break;
    case TFault::Locked:
        return QStringLiteral("outro programa está usando o banco de dados e o mantém bloqueado; espere "
                              "um pouco e tente de novo");
    case TFault::ServerNotAnswering:
        return QStringLiteral("o servidor do banco de dados não está respondendo");
    case TFault::NotADatabase:
        return QStringLiteral("o arquivo não é um banco de dados");
    case TFault::Corrupt:
        return QStringLiteral("o arquivo do banco de dados está danificado; chame o administrador antes "
                              "de usá-lo de novo");
    case TFault::DiskFull:
        return QStringLiteral("não há espaço livre no disco do banco de dados");
    case TFault::ReadOnly:
        return QStringLiteral("o banco de dados só pode ser lido; confira as permissões do arquivo e da "
                              "pasta");
    case TFault::CannotOpen:
        return QStringLiteral("o arquivo do banco de dados não pôde ser aberto");
    case TFault::DiskError:
        return QStringLiteral("houve um erro de leitura ou gravação no disco do banco de dados");
    case TFault::Login:
        return QStringLiteral("o usuário ou a senha não conferem");
    case TFault::MissingTable:
        return QStringLiteral("uma tabela que a consulta usa não existe neste banco de dados");
    case TFault::UnknownDatabase:
        return QStringLiteral("o banco de dados não existe no servidor");
    }
    return QString();
}

} // namespace

// Trimmed, so that a text of nothing but blanks counts as empty in Described.
QString EngineText(const QSqlError& error) {
    return error.databaseText().trimmed();
}

TFault FaultOf(const QSqlError& error) {
    const QString text = EngineText(error);
    // The first row that matches wins. A new piece that also occurs inside the messages of another
    // row must therefore come after that row when their faults differ.
    for (const TKnownText& known : knownTexts)
        if (text.contains(QLatin1String(known.text), Qt::CaseInsensitive) &&
            (!known.alsoText || text.contains(QLatin1String(known.alsoText), Qt::CaseInsensitive)))
            return known.fault;
    return TFault::Other;
}

QString Described(const QSqlError& error) {
    const QString text = EngineText(error);
    if (text.isEmpty()) {
        // Only Qt's own words, which tell nothing the user can act on.
        if (error.type() == QSqlError::ConnectionError)
            return QStringLiteral("a conexão com o banco de dados falhou sem que o mecanismo dissesse "
                                  "o motivo");
        return QStringLiteral("o mecanismo não informou o motivo");
    }
    QString words = WordsOf(FaultOf(error));
    // Reached with empty words for Other alone, as the other faults each have theirs.
    if (words.isEmpty())
        words = SystemReason::WordsFor(text);
    // Both places are filled in one call, so a "%1" inside the engine's text stays as it is. The
    // text "database is locked" comes out as the words for Locked followed by "(database is
    // locked)".
    return words.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(words, text);
}

} // namespace EngineReason
