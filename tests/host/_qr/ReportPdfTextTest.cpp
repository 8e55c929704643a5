#include "QrTestSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The grid that glyphs are put on moves a word's end by a small fraction of a point.
constexpr double edgeTolerancePt = 0.5;

using ReportReadBack::ColumnWords;
using ReportReadBack::FindWord;
using ReportReadBack::TextsOf;

class QrReportPdfText : public QrRunTest {
protected:
    void SetUp() override {
        QrRunTest::SetUp();
        WriteLayout("Colunas", "01-colunas.json", R"({"name": "Colunas", "query": {"default": [
            "SELECT 'Confirmação' AS NOME, '0,07' AS VALOR, 'Sim' AS SITUACAO,",
            "       'Configuração do perfil fiscal sem fim algum' AS OBS",
            "UNION ALL SELECT 'Escritório', '1.234,56', 'Suspenso', 'curta'",
            "UNION ALL SELECT 'Identificação', '987.654,32', 'Encerrado',",
            "       'Observação muito longa que não cabe na coluna'",
            "UNION ALL SELECT 'Protocolo', '5,00', 'Aberto', '2024031100015897430012345678909876543210'"]},
            "columns": [{"field": "NOME", "heading": "Nome", "width": "40mm"},
                        {"field": "VALOR", "heading": "Valor", "width": "40mm", "align": "right"},
                        {"field": "SITUACAO", "heading": "Situação", "width": "40mm", "align": "center"},
                        {"field": "OBS", "heading": "Notas", "width": "30mm"}]})");
        runner.SetReportCode("Colunas");
        runner.SetTitle("Relatório de verificação fiscal");
        runner.SaveAs(0, PathIn("colunas.pdf"));
    }
};

// Nothing of a text too long for its column is lost: it goes on over further lines of its row,
// which the next row then starts below.
TEST_F(QrReportPdfText, WordsKeepPlainLettersAndLongTextsGoOnOverFurtherLinesOfTheirRow) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    const QString text = PdfText(PathIn("colunas.pdf"));
    for (const QString piece : {"Relatório de verificação fiscal", "Confirmação", "Identificação",
                                "Total de registros: 4", "Página 1"})
        EXPECT_TRUE(text.contains(piece)) << piece;
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{FB00}-\\x{FB06}]")))) << text;
    EXPECT_FALSE(text.contains(u'…')) << text;

    const QList<TPdfWord> words = PdfWords(PathIn("colunas.pdf"));
    const QStringList column = TextsOf(ColumnWords(words, "Notas"));
    const qsizetype protocol = column.indexOf("coluna") + 1;
    EXPECT_EQ(
        column.mid(0, protocol).join(' '),
        "Notas Configuração do perfil fiscal sem fim algum curta Observação muito longa que não cabe na "
        "coluna");
    // A word wider than the column is broken where the column ends, and only there.
    EXPECT_GT(column.size() - protocol, 1) << column.join(' ');
    EXPECT_EQ(column.mid(protocol).join(QString()), "2024031100015897430012345678909876543210");
    const struct {
        const char* rowName;
        const char* firstWord;
        const char* lastWord;
        const char* nextRow;
    } rows[] = {{"Confirmação", "Configuração", "algum", "Escritório"},
                {"Identificação", "Observação", "coluna", "Protocolo"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rowName);
        const TPdfWord* name = FindWord(words, row.rowName);
        const TPdfWord* first = FindWord(words, row.firstWord);
        const TPdfWord* last = FindWord(words, row.lastWord);
        const TPdfWord* next = FindWord(words, row.nextRow);
        ASSERT_TRUE(name && first && last && next) << text;
        EXPECT_NEAR(first->top, name->top, edgeTolerancePt);
        EXPECT_GT(last->top, name->top + 2 * (name->bottom - name->top)) << "three lines at least";
        EXPECT_GT(next->top, last->bottom);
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
            const TPdfWord* word = FindWord(words, name);
            ASSERT_NE(word, nullptr) << name;
            anchors << column.anchor(*word);
            looseEdges << column.loose(*word);
        }
        const auto [lowest, highest] = std::minmax_element(anchors.cbegin(), anchors.cend());
        EXPECT_LE(*highest - *lowest, edgeTolerancePt);
        const auto [first, last] = std::minmax_element(looseEdges.cbegin(), looseEdges.cend());
        EXPECT_GT(*last - *first, 10) << "words of different lengths";
    }
}

// Eighty rows of one line, "L001" to "L080", of which one has a note of many lines.
class QrReportPages : public QrRunTest {
protected:
    void SetUp() override {
        QrRunTest::SetUp();
        WriteLayout("Paginas", "01-paginas.json", R"json({"name": "Páginas", "query": {"default": [
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 80)",
            "SELECT printf('L%03d', I) AS NOME,",
            "       CASE WHEN I = CAST(:P_LONGA AS INTEGER) THEN :P_NOTA ELSE 'curta' END AS OBS",
            "FROM N"]},
            "columns": [{"field": "NOME", "heading": "Nome", "width": "40mm"},
                        {"field": "OBS", "heading": "Notas", "width": "30mm"}]})json");
        runner.SetReportCode("Paginas");
    }

    // The words of the report with the note in row `longRow` (none for 0).
    QList<TPdfWord> Words(int longRow, const QString& note) {
        runner.BeforeGetQueryParams = [&](TParams& params, bool&) {
            params.ParamByName("P_LONGA").setAsString(QString::number(longRow));
            params.ParamByName("P_NOTA").setAsString(note);
        };
        const QString path = PathIn(QStringLiteral("paginas-%1.pdf").arg(longRow));
        runner.SaveAs(0, path);
        return PdfWords(path);
    }

    // The note's words as the notes column shows them.
    static QList<TPdfWord> NoteWords(const QList<TPdfWord>& words) {
        QList<TPdfWord> note = ColumnWords(words, "Notas");
        note.removeIf([](const TPdfWord& word) { return word.text == "Notas" || word.text == "curta"; });
        return note;
    }
};

// A row of several lines that does not fit the rest of a page starts the next one, whole.
TEST_F(QrReportPages, ARowThatDoesNotFitTheRestOfAPageMovesWholeToTheNext) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    const QString note = "Troca de operador pedida pela gerente depois da sangria do fim do turno da tarde";
    const QStringList noteWords = note.split(' ');
    int lastOfFirstPage = 0;
    for (const TPdfWord& word : Words(0, note))
        if (word.page == 1 && QRegularExpression("^L\\d{3}$").match(word.text).hasMatch())
            lastOfFirstPage = word.text.mid(1).toInt();
    ASSERT_GT(lastOfFirstPage, 10);
    ASSERT_LT(lastOfFirstPage, 70);

    for (int longRow = lastOfFirstPage - 6; longRow <= lastOfFirstPage; ++longRow) {
        SCOPED_TRACE(longRow);
        const QList<TPdfWord> words = Words(longRow, note);
        const TPdfWord* row = FindWord(words, QStringLiteral("L%1").arg(longRow, 3, 10, QLatin1Char('0')));
        ASSERT_NE(row, nullptr);
        const QList<TPdfWord> shown = NoteWords(words);
        EXPECT_EQ(TextsOf(shown), noteWords);
        ASSERT_GT(shown.size(), 1);
        EXPECT_GT(shown.last().top, shown.first().bottom) << "several lines";
        for (const TPdfWord& word : shown)
            EXPECT_EQ(word.page, row->page) << word.text.toStdString();
        if (longRow == lastOfFirstPage) {
            EXPECT_EQ(row->page, 2) << "the last line of a full page has no room for more lines";
        }
    }
}

// A row taller than a page cannot move whole: it starts where it comes and its lines go on over
// the pages it takes, each of them with its heading and its foot, none of its words lost.
TEST_F(QrReportPages, ARowTallerThanAPageGoesOnOverThePagesItTakes) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext is not installed: the PDF's text is not read back");
    QStringList noteWords;
    for (int i = 1; i <= 400; ++i)
        noteWords << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
    const QList<TPdfWord> words = Words(2, noteWords.join(' '));
    const QList<TPdfWord> shown = NoteWords(words);
    EXPECT_EQ(TextsOf(shown), noteWords);
    ASSERT_FALSE(shown.isEmpty());
    const int pages = words.last().page;
    EXPECT_GE(shown.last().page, 3);
    EXPECT_EQ(FindWord(words, "L002")->page, 1) << "it does not wait for a page of its own";
    EXPECT_EQ(FindWord(words, "L003")->page, shown.last().page);
    EXPECT_GT(FindWord(words, "L003")->top, shown.last().bottom);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        QList<TPdfWord> onPage = words;
        onPage.removeIf([&](const TPdfWord& word) { return word.page != page; });
        EXPECT_EQ(TextsOf(onPage).count("Nome"), 1);
        const auto foot = std::find_if(onPage.cbegin(), onPage.cend(),
                                       [](const TPdfWord& word) { return word.text == "Página"; });
        ASSERT_NE(foot, onPage.cend());
        // Every word above the foot's line, but for those on it.
        for (const TPdfWord& word : onPage) {
            if (std::abs(word.top - foot->top) > edgeTolerancePt) {
                EXPECT_LT(word.bottom, foot->top) << word.text.toStdString();
            }
        }
    }
}

} // namespace
