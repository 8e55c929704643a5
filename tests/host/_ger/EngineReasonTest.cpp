/*
 * Feeds known error texts from database engines and the operating system to the two describing
 * functions and checks the Portuguese sentence that comes back. A recognised text gives the
 * sentence followed by the original in brackets, and an unrecognised one comes back unchanged. For
 * database errors the driver layer's own wording is left out, even when it is all there is. The
 * tests are tables of cases with no shared state, so a new reason needs only a new row.
 */
#include "_ger/EngineReason.h"
#include "_rtl/SystemReason.h"

#include <QSqlError>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The reasons a shop meets, as the engines and the system give them, reach the user in
// Portuguese, with the engine's text after them; Qt's own words never do.
TEST(GerEngineReason, TheEnginesReasonsAreSaidInPortugueseWithTheEnginesTextAfter) {
    // Different engines word the same trouble differently, so several rows expect the same
    // sentence. The last row holds both a general I/O error and the lack of space, and the more
    // exact reason must win.
    const struct {
        const char* databaseText;
        const char* qtText;
        const char* words;
    } cases[] = {
        {"database is locked", "Unable to fetch row", "outro programa está usando o banco de dados"},
        {"file is not a database", "Error opening database", "o arquivo não é um banco de dados"},
        {"database disk image is malformed", "Unable to execute statement",
         "o arquivo do banco de dados está danificado"},
        {"database or disk is full", "Unable to fetch row", "não há espaço livre no disco"},
        {"Error writing data to the connection.", "Could not start transaction",
         "o servidor do banco de dados não está respondendo"},
        {"Unable to complete network request to host \"127.0.0.1\".", "Error opening database",
         "o servidor do banco de dados não está respondendo"},
        {"Lost connection to server during query", "QMYSQL: Unable to execute query",
         "o servidor do banco de dados não está respondendo"},
        {"Access denied for user 'retag'@'127.0.0.1' (using password: YES)", "QMYSQL: Unable to connect",
         "o usuário ou a senha não conferem"},
        {"no such table: FILIAL", "Unable to execute statement", "uma tabela que a consulta usa não existe"},
        {"Table 'loja.CAIXA' doesn't exist", "QMYSQL: Unable to execute query",
         "uma tabela que a consulta usa não existe"},
        // The system's reason inside an engine's text.
        {"I/O error during \"write\" operation for file \"/dados/loja.fdb\" Error while trying to write to "
         "file No space left on device",
         "Could not start transaction", "não há espaço livre no disco"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.databaseText);
        // QSqlError takes the driver's text first and the database's second, the reverse of the
        // order in the table.
        const QString said = EngineReason::Described(QSqlError(c.qtText, c.databaseText));
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.words))) << said.toStdString();
        // The engine's text must close the message whole, in brackets, so that support staff can
        // still search for it.
        EXPECT_TRUE(said.endsWith(QStringLiteral("(%1)").arg(c.databaseText))) << said.toStdString();
        EXPECT_FALSE(said.contains(c.qtText)) << said.toStdString();
    }
    // An engine text the program does not know is given as it is; Qt's words alone, never.
    EXPECT_EQ(
        EngineReason::Described(QSqlError("Unable to execute statement", "near \"SELEC\": syntax error")),
        "near \"SELEC\": syntax error");
    // With no text from the engine, the result says that no reason was given and does not fall
    // back on "Unable to fetch row".
    EXPECT_EQ(EngineReason::Described(QSqlError("Unable to fetch row", QString())),
              "o mecanismo não informou o motivo");
}

TEST(GerEngineReason, TheSystemsReasonsAreSaidInPortugueseWithItsTextAfter) {
    const struct {
        int code;
        const char* words;
    } cases[] = {
        {ENOSPC, "não há espaço livre no disco"},
        {EACCES, "o usuário não tem permissão para isso"},
        {EROFS, "o disco ou a pasta só pode ser lido"},
        {EIO, "houve um erro de leitura ou gravação no disco"},
    };
    for (const auto& c : cases) {
        // The text of strerror depends on the platform and locale, so the expected message is
        // built from the same call and not written out.
        const QString system = QString::fromLocal8Bit(std::strerror(c.code));
        SCOPED_TRACE(system.toStdString());
        // Compared whole, unlike the engine cases: for ENOSPC the result is the Portuguese words,
        // a space and the system's text in brackets.
        EXPECT_EQ(SystemReason::Described(system),
                  QStringLiteral("%1 (%2)").arg(QString::fromUtf8(c.words), system));
    }
    // An unknown text gets no brackets and no added words.
    EXPECT_EQ(SystemReason::Described("Erro desconhecido"), "Erro desconhecido");
}

} // namespace
