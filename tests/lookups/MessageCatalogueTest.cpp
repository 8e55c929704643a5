/*
 * Checks the screen's message catalogue from three sides: the lines it holds and their order, the
 * text it gives for a key, and the bytes of the package resource it is stored in. storedLines
 * builds the expected lines from the operation table and screenEntries, and both the screen's
 * catalogue and one loaded from the raw bytes are compared with them.
 */
#include "LogScreenFixture.h"
#include "OperationTable.h"
#include "TestSupport.h"

#include "_mrv/TMessages.h"
#include "_rtl/PackageRegistry.h"
#include "_rtl/Windows1252.h"

#include <QFile>

namespace {

using MessageCatalogue = LogScreen;

// Each entry is a key, a bar and a text. The blank that opens the Per_Inv text is part of it.
const QStringList screenEntries = {
    "FILIAL|Filial",
    "NaoHaFilial|Não há filial cadastrada.",
    "CAIXA|Caixa",
    "NaoHaCaixa|Não há caixa cadastrado para a filial informada.",
    "FUNCAO|Função",
    "PerIni_Dv_Inf|Período inicial deve ser informado.",
    "PerFim_Dv_Inf|Período final deve ser informado.",
    "Per_Inv| não é um período válido.",
    "PerINI>PerFIM|Período inicial deve ser menor ou igual ao período final.",
    "Filial_Deve|Filial deve ser informada.",
    "Caixa_Deve|Caixa deve ser informado.",
    "Permissao_Deve|Permisão deve ser informada.",
};

// Operations 1 to 35, the screen's own entries, then operations 36 to 46.
QStringList storedLines() {
    QStringList lines;
    for (const TOperation& operation : Operations()) {
        if (operation.index == 36)
            lines << screenEntries;
        lines << QString::fromLatin1(operation.key) + '|' + operation.description;
    }
    return lines;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the package or
// the file is missing, the result is an empty array, which the caller must check for.
QByteArray resourceBytes() {
    const TLibModule* package = TPackageRegistry::Instance().Find("Pkg_acl47100");
    EXPECT_NE(package, nullptr) << "the package's entry point did not register it";
    QFile file(package ? package->ResourcePath("msgPadrao.txt") : QString());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName();
    return file.readAll();
}

TEST_F(MessageCatalogue, HoldsTheFiftyEightLinesInTheirStoredOrder) {
    const QStringList lines = screen->msgPadrao->Lines();
    // 46 operations and 12 screen entries. The test stops here on another size, since the loop
    // indexes 58 lines.
    ASSERT_EQ(lines.size(), 58);
    const QStringList expected = storedLines();
    for (int i = 0; i < 58; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_TRUE(screen->msgMensagens->Msg("FUNCAO").isEmpty()) << "the base's catalogue gets none of them";
}

TEST_F(MessageCatalogue, GivesTheTextOfTheWholeKeyWhateverItsCase) {
    const struct {
        const char* key;
        QString text;
    } cases[] = {
        {"Filial", "Filial"},
        {"CAIXA", "Caixa"},
        {"caixa_deve", "Caixa deve ser informado."},
        {"MSG1", "Trocar Operador"},
        {"MSG4", "Cancela Último Item"},
        {"MSG36", "Abertura de Caixa"},
        {"Per_Inv", " não é um período válido."},
        {"PerINI>PerFIM", "Período inicial deve ser menor ou igual ao período final."},
        {"MSG45", "Selecionar Cliente/Consumidor (Fechar/Receber Conta)"},
        {"Permissao_Deve", "Permisão deve ser informada."},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(screen->msgPadrao->Msg(entry.key), entry.text) << entry.key;
        // Asking again must give the same text: a lookup leaves the catalogue unchanged.
        EXPECT_EQ(screen->msgPadrao->Msg(entry.key), screen->msgPadrao->Msg(entry.key)) << entry.key;
    }
}

TEST_F(MessageCatalogue, ResourceIsSingleByteWindows1252) {
    const QByteArray bytes = resourceBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // Every character is one byte of the code page: "ç" is 0xE7 and "ã" 0xE3, never the
    // two bytes of UTF-8 (0xC3 0xA7, 0xC3 0xA3).
    EXPECT_TRUE(bytes.contains(QByteArray("FUNCAO|Fun\xE7\xE3o")));
    EXPECT_TRUE(bytes.contains(QByteArray("MSG4|Cancela \xDAltimo Item")));
    // 0xC3 would be the first byte of these accented letters in UTF-8; as Windows-1252 it would be
    // "Ã", which no entry contains.
    EXPECT_FALSE(bytes.contains('\xC3'));
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(bytes)), bytes);

    TMessages fromBytes;
    fromBytes.LoadFromBytes(bytes);
    EXPECT_EQ(fromBytes.Lines(), storedLines());
}

} // namespace
