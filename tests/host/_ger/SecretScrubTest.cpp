#include "TestSupport.h"

#include "_ger/SecretScrub.h"

#include <gtest/gtest.h>

namespace {
// What Firebird and MariaDB say when the database cannot be opened, as the driver passes it on.
const QString firebirdMissingFile =
    QStringLiteral("I/O error during \"open\" operation for file \"/dados/loja.fdb\"\n"
                   "Error while trying to open file\nArquivo ou diretório inexistente");
const QString mariadbDenied = QStringLiteral(
    "Access denied for user 'retag'@'127.0.0.1' (using password: YES) QMYSQL: Unable to connect");

TEST(GerSecretScrub, ShortPasswordsLeaveOtherWordsReadable) {
    struct Case {
        const char* secret;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        // The letters stand inside other words only: nothing to mask.
        {"x", firebirdMissingFile, firebirdMissingFile},
        {"e", firebirdMissingFile, firebirdMissingFile},
        {"ro", firebirdMissingFile, firebirdMissingFile},
        {"re", mariadbDenied, mariadbDenied},
        {"12", mariadbDenied, mariadbDenied},
        // Where the password stands as itself, it goes, however short.
        {"x", QStringLiteral("senha x recusada; login=x."),
         QStringLiteral("senha ******** recusada; login=********.")},
        {"de", QStringLiteral("de: banco de dados"), QStringLiteral("********: banco ******** dados")},
        {"ab", QStringLiteral("PWD=ab;UID=retag"), QStringLiteral("PWD=********;UID=retag")},
        // Edges that are no word characters cannot be glued to a word.
        {"$x", QStringLiteral("senha a$x."), QStringLiteral("senha a********.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secret);
        EXPECT_EQ(ScrubSecret(c.text, QString::fromUtf8(c.secret)), c.expected);
    }
}

TEST(GerSecretScrub, APasswordStandingAsItselfNeverShows) {
    const QString secret = QStringLiteral("pa$$w0rd");
    const QString scrubbed =
        ScrubSecret(QStringLiteral("DSN=RETAG;PWD=pa$$w0rd;UID=retag (pa$$w0rd)\npa$$w0rd"), secret);
    EXPECT_EQ(scrubbed, QStringLiteral("DSN=RETAG;PWD=********;UID=retag (********)\n********"));
    EXPECT_EQ(ScrubSecret(QStringLiteral("sem senha"), QString()), QStringLiteral("sem senha"));
}
} // namespace
