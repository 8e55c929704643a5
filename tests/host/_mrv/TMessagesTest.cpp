/*
 * Tries a message catalogue whose lines each hold a key, a bar and a text. The table of cases
 * looks keys up in a list set directly in memory, while the file tests load Windows-1252 bytes,
 * compare the decoded lines and then look texts up in them. The cases pin down what an unknown key
 * gives, which of two equal keys wins and what a failed load leaves behind.
 */
#include "TestSupport.h"

#include "_mrv/TMessages.h"
#include "_rtl/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* asked;
    QString expected;
};
// GoogleTest finds this by the argument's namespace, so it must stay beside KeyCase; without it a
// failing case would be printed as raw bytes.
void PrintTo(const KeyCase& keyCase, std::ostream* os) {
    *os << '"' << keyCase.asked << '"';
}

class Catalogue : public ::testing::TestWithParam<KeyCase> {
protected:
    // One object serves every case, and each call sets the same lines again. "msg1|repetida"
    // stands last so that MSG1 shows the first of two equal keys winning.
    static TMessages& Messages() {
        static TMessages messages;
        messages.SetLines({
            "MSG1|Trocar Operador",
            "MSG10|Consulta Preço",
            "FILIAL|Filial",
            "Per_Inv| não é um período válido.",
            "PerINI>PerFIM|Período inicial deve ser menor ou igual ao período final.",
            "MSG45|Selecionar Cliente/Consumidor (Fechar/Receber Conta)",
            "FUNÇÃO|chave fora do ASCII",
            "SEMBARRA",
            "PIPE|a|b",
            "RESTO|texto com brancos no fim  ",
            "msg1|repetida",
        });
        return messages;
    }
};

TEST_P(Catalogue, GivesTheTextOfTheWholeKeyAsStored) {
    EXPECT_EQ(Messages().Msg(GetParam().asked), GetParam().expected) << GetParam().asked;
}

// Case is ignored for ASCII letters only: "filial" finds FILIAL, but "função" does not find
// FUNÇÃO. PIPE is cut at its first bar and gives "a|b". MSG and MSG100 find nothing, though MSG10
// begins with one and is the beginning of the other.
INSTANTIATE_TEST_SUITE_P(
    Keys, Catalogue,
    ::testing::Values(
        KeyCase{"Filial", "Filial"}, KeyCase{"filial", "Filial"}, KeyCase{"MSG1", "Trocar Operador"},
        KeyCase{"msg10", "Consulta Preço"}, KeyCase{"MSG", ""}, KeyCase{"MSG100", ""},
        KeyCase{"Per_Inv", " não é um período válido."},
        KeyCase{"perini>perfim", "Período inicial deve ser menor ou igual ao período final."},
        KeyCase{"PerINI", ""}, KeyCase{"MSG45", "Selecionar Cliente/Consumidor (Fechar/Receber Conta)"},
        KeyCase{"FUNÇÃO", "chave fora do ASCII"}, KeyCase{"função", ""}, KeyCase{"SEMBARRA", ""},
        KeyCase{"PIPE", "a|b"}, KeyCase{"RESTO", "texto com brancos no fim  "}, KeyCase{"Desconhecida", ""},
        KeyCase{"", ""}));

TEST(CatalogueFile, ReadsWindows1252LinesEndedByCrLfOrLf) {
    QTemporaryDir folder;
    const QString path = folder.filePath("mensagens.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last line has no line end and must still be read; the blank line stays as an empty
    // entry.
    file.write("FUNCAO|Fun\xE7\xE3o\r\n"
               "Per_Inv| n\xE3o \xE9 um per\xEDodo v\xE1lido.\n"
               "\r\n"
               "MSG4|Cancela \xDAltimo Item");
    file.close();

    TMessages messages;
    messages.LoadFromFile(path);

    EXPECT_EQ(messages.Lines(), QStringList({"FUNCAO|Função", "Per_Inv| não é um período válido.", "",
                                             "MSG4|Cancela Último Item"}));
    EXPECT_EQ(messages.Msg("Funcao"), "Função");
    EXPECT_EQ(messages.Msg("MSG4"), "Cancela Último Item");

    // A second load replaces the lines, and the final line feed adds no empty one.
    messages.LoadFromBytes("A|1\nB|2\n");
    EXPECT_EQ(messages.Lines(), QStringList({"A|1", "B|2"}));
}

TEST(CatalogueFile, UnreadableFileRaisesNamingItAndKeepsTheLines) {
    TMessages messages;
    messages.SetLines({"FILIAL|Filial"});
    QTemporaryDir folder;
    const QString path = folder.filePath("nao-existe.txt");
    try {
        messages.LoadFromFile(path);
        FAIL() << "no failure raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.Message();
    }
    EXPECT_EQ(messages.Msg("FILIAL"), "Filial");
}

} // namespace
