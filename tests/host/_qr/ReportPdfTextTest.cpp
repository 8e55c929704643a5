#include "QrTestSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// The grid that glyphs are put on moves a word's end by a small fraction of a point.
constexpr double edgeTolerancePt = 0.5;

class QrReportPdfText : public QrRunTest {
protected:
    void SetUp() override {
        QrRunTest::SetUp();
        WriteLayout("Colunas", "01-colunas.json", R"({"name": "Colunas", "query": {"default": [
            "SELECT 'Confirmação' AS NOME, '0,07' AS VALOR, 'Sim' AS SITUACAO,",
            "       'Configuração do perfil fiscal sem fim algum' AS OBS",
            "UNION ALL SELECT 'Escritório', '1.234,56', 'Suspenso', 'curta'",
            "UNION ALL SELECT 'Identificação', '987.654,32', 'Encerrado',",
            "       'Observação muito longa que não cabe na coluna'"]},
            "columns": [{"field": "NOME", "heading": "Nome", "width": "40mm"},
                        {"field": "VALOR", "heading": "Valor", "width": "40mm", "align": "right"},
                        {"field": "SITUACAO", "heading": "Situação", "width": "40mm", "align": "center"},
                        {"field": "OBS", "heading": "Notas", "width": "30mm"}]})");
        runner.SetReportCode("Colunas");
        runner.SetTitle("Relatório de verificação fiscal");
        runner.SaveAs(0, PathIn("colunas.pdf"));
    }
};

TEST_F(QrReportPdfText, WordsKeepPlainLettersAndLongTextsEndInAnEllipsis) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    const QString text = PdfText(PathIn("colunas.pdf"));
    for (const QString piece : {"Relatório de verificação fiscal", "Confirmação", "Identificação",
                                "Total de registros: 3", "Página 1"})
        EXPECT_TRUE(text.contains(piece)) << piece;
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]")))) << text;

    const QStringList lines = text.split('\n');
    const struct {
        const char* rowName;
        QString notes;
        bool elided;
    } rows[] = {{"Confirmação", "Configuração do perfil fiscal sem fim algum", true},
                {"Escritório", "curta", false},
                {"Identificação", "Observação muito longa que não cabe na coluna", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rowName);
        const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                       [&](const QString& line) { return line.contains(row.rowName); });
        ASSERT_NE(line, lines.cend()) << text;
        // With -layout, the columns are apart by runs of blanks; the notes are the last column.
        const QString shown = line->trimmed().split(QRegularExpression("\\s{2,}")).last();
        if (!row.elided) {
            EXPECT_EQ(shown, row.notes);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(u'…')) << shown;
        EXPECT_GT(shown.size(), 3) << shown;
        EXPECT_TRUE(row.notes.startsWith(shown.chopped(1))) << shown;
    }
}

// Each column puts its heading and its values, of different lengths, on the same edge or centre.
TEST_F(QrReportPdfText, ColumnsAlignTheirWords) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    const QList<TPdfWord> words = PdfWords(PathIn("colunas.pdf"));
    const auto left = [](const TPdfWord& word) {
        return word.left;
    };
    const auto right = [](const TPdfWord& word) {
        return word.right;
    };
    const auto centre = [](const TPdfWord& word) {
        return (word.left + word.right) / 2;
    };
    const struct {
        const char* alignment;
        QStringList words;
        std::function<double(const TPdfWord&)> anchor;
        std::function<double(const TPdfWord&)> loose;
    } columns[] = {{"left", {"Nome", "Confirmação", "Escritório", "Identificação"}, left, right},
                   {"right", {"Valor", "0,07", "1.234,56", "987.654,32"}, right, left},
                   {"center", {"Situação", "Sim", "Suspenso", "Encerrado"}, centre, left}};
    for (const auto& column : columns) {
        SCOPED_TRACE(column.alignment);
        QList<double> anchors;
        QList<double> looseEdges;
        for (const QString& name : column.words) {
            const auto word = std::find_if(words.cbegin(), words.cend(),
                                           [&](const TPdfWord& word) { return word.text == name; });
            ASSERT_NE(word, words.cend()) << name;
            anchors << column.anchor(*word);
            looseEdges << column.loose(*word);
        }
        const auto [lowest, highest] = std::minmax_element(anchors.cbegin(), anchors.cend());
        EXPECT_LE(*highest - *lowest, edgeTolerancePt);
        const auto [first, last] = std::minmax_element(looseEdges.cbegin(), looseEdges.cend());
        EXPECT_GT(*last - *first, 10) << "words of different lengths";
    }
}

} // namespace
