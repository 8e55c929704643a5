#include "EngineDatabase.h"
#include "ReportReadBack.h"
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_ger/SqlCommand.h"
#include "_ger/ThreadConnection.h"
#include "_mrv/TBtnPesquisa.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

// The suite's schema, codes in CHAR columns, and a few log rows on the edges of the period
// 10/03/2024 to 12/03/2024 and of the filters. Branch 0009 is no longer in FILIAL, register
// 0002/005 no longer in CAIXA, and XYZ_ABC is no operation of the catalogue: the reports must
// still show their rows. The note of row 7 is as long as its column in the table takes.
const QStringList fixture = {
    "CREATE TABLE FILIAL (CDFILIAL CHAR(4) NOT NULL PRIMARY KEY, NMFILIAL VARCHAR(30) NOT NULL)",
    "CREATE TABLE CAIXA (CDFILIAL CHAR(4) NOT NULL, CDCAIXA CHAR(3) NOT NULL, NMCAIXA VARCHAR(30) NOT NULL, "
    "PRIMARY KEY (CDFILIAL, CDCAIXA))",
    "CREATE TABLE LOGCTRLACES (IDLOGCTRLACES INTEGER NOT NULL PRIMARY KEY, CDFILIAL CHAR(4) NOT NULL, "
    "CDCAIXA CHAR(3) NOT NULL, IDCTRLACES VARCHAR(15) NOT NULL, DTCTRLACES TIMESTAMP NOT NULL, "
    "CDOPERADOR VARCHAR(10), NMOPERADOR VARCHAR(30), CDSUPERVISOR VARCHAR(10), NMSUPERVISOR VARCHAR(30), "
    "DSOBSERVACAO VARCHAR(100))",
    "INSERT INTO FILIAL VALUES ('0001', 'Matriz')",
    "INSERT INTO FILIAL VALUES ('0002', 'Centro')",
    "INSERT INTO FILIAL VALUES ('0003', 'Norte')",
    "INSERT INTO CAIXA VALUES ('0001', '001', 'Caixa 01')",
    "INSERT INTO CAIXA VALUES ('0001', '002', 'Caixa 02')",
    "INSERT INTO CAIXA VALUES ('0002', '001', 'Caixa 01')",
    "INSERT INTO CAIXA VALUES ('0003', '001', 'Caixa 01')",
    "INSERT INTO LOGCTRLACES VALUES (1, '0001', '001', 'ABE_CXA', '2024-03-10 00:00:00', '0101', 'Ana', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (2, '0001', '001', 'RED_Z', '2024-03-12 23:59:59', '0101', 'Ana', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (3, '0001', '001', 'ABE_CXA', '2024-03-09 23:59:59', '0101', 'Ana', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (4, '0001', '001', 'ABE_CXA', '2024-03-13 00:00:00', '0101', 'Ana', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (5, '0001', '002', 'ABE_CXA', '2024-03-11 10:00:00', '0102', 'Carla', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (6, '0002', '001', 'ABE_CXA', '2024-03-11 10:00:00', '0201', 'Diego', "
    "'0251', 'Eva', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (7, '0003', '001', 'TRA_SAL_DEV_SAL', '2024-03-11 11:00:00', '0301', "
    "'Fábio', '0351', 'Gil', 'Saldo devolvido ao cliente no balcão, conferido pelo supervisor Gil e pela "
    "gerente da loja Norte')",
    "INSERT INTO LOGCTRLACES VALUES (8, '0003', '001', 'SAN_CXA', '2024-03-11 12:00:00', '0301', 'Fábio', "
    "'0351', 'Gil', 'Sangria de R$ 50,00')",
    "INSERT INTO LOGCTRLACES VALUES (9, '0009', '001', 'SAN_CXA', '2024-03-11 09:00:00', '0901', 'Hugo', "
    "'0951', 'Iris', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (10, '0002', '005', 'FEC_CXA', '2024-03-12 08:00:00', '0201', 'Diego', "
    "'0251', 'Eva', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (11, '0001', '002', 'XYZ_ABC', '2024-03-11 13:00:00', '0102', 'Carla', "
    "'0151', 'Bruno', 'Função nova')",
};

// The log rows of the period as a log layout shows them: time, branch, register, operation,
// description, operator and remark.
const QMap<int, QString> shown = {
    {1, "10/03/2024 00:00:00|0001|001|ABE_CXA|Abertura de Caixa|Ana|"},
    {2, "12/03/2024 23:59:59|0001|001|RED_Z|Redução Z|Ana|"},
    {5, "11/03/2024 10:00:00|0001|002|ABE_CXA|Abertura de Caixa|Carla|"},
    {6, "11/03/2024 10:00:00|0002|001|ABE_CXA|Abertura de Caixa|Diego|"},
    {7, "11/03/2024 11:00:00|0003|001|TRA_SAL_DEV_SAL|Transferência/Devolução de Saldo (Cred. Pessoal)|Fábio|"
        "Saldo devolvido ao cliente no balcão, conferido pelo supervisor Gil e pela gerente da loja Norte"},
    {8, "11/03/2024 12:00:00|0003|001|SAN_CXA|Sangria|Fábio|Sangria de R$ 50,00"},
    {9, "11/03/2024 09:00:00|0009|001|SAN_CXA|Sangria|Hugo|"},
    {10, "12/03/2024 08:00:00|0002|005|FEC_CXA|Fechar Caixa|Diego|"},
    {11, "11/03/2024 13:00:00|0001|002|XYZ_ABC|XYZ_ABC|Carla|Função nova"},
};

QStringList Shown(const QList<int>& ids) {
    QStringList rows;
    for (int id : ids)
        rows << shown.value(id);
    return rows;
}

enum class TChoices { All, Lists };

// The report's layouts on the fixture database of one engine, each engine running its own
// dialect's texts.
struct ReportOnEngine : ReportScreen, ::testing::WithParamInterface<TEngineKind> {
    TEngineDatabase database{GetParam()};

    void SetUp() override {
        QString why;
        REQUIRE_OR_SKIP(TEngineDatabase::Available(GetParam(), &why), why);
        if (GetParam() == TEngineKind::FirebirdEmbedded)
            TEngineDatabase::UsePrivateFirebirdRoot();
        database.Create(fixture);
        Reopen();
    }
    // A new screen, on the engine's database.
    void Reopen() {
        THostSettings::SetPath(database.SettingsPath());
        OpenScreen();
    }

    // Saves a layout with the choices, on a screen opened anew, as `fileName` in the test's
    // folder; returns its path. The lists hold the missing branch and the missing register.
    QString Save(int layout, TChoices choices, const QString& fileName) {
        TearDown();
        Reopen();
        ChooseLayout(layout);
        if (choices == TChoices::Lists) {
            Pick(screen->rbtListaFilial);
            stFilial = "0001,0002,0009";
            if (layout != 4) {
                Pick(screen->rbtListaCaixa);
                stCaixa = "0001001,0002005,0009001";
            }
            Pick(screen->rbtListaPermissao);
            stPermissao = "ABE_CXA,RED_Z,SAN_CXA,FEC_CXA";
        }
        EnterPeriod(QDate(2024, 3, 10), QDate(2024, 3, 12));
        return SaveChosen(fileName);
    }
    // Saves the layout and the choices on the screen as they are.
    QString SaveChosen(const QString& fileName) {
        const QString path = folder.filePath(fileName);
        QFile::remove(path);
        // A run that fails says so in a message box, which is closed and told here.
        const MessageRecorder messages(&host.window, false);
        EXPECT_TRUE(SaveAs(path));
        EXPECT_EQ(messages.texts, QStringList());
        return path;
    }

    // The rows of a saved layout in their order: a log layout's as `shown` has them, the
    // summary's as branch, operation, description, count, first and last time.
    QStringList SavedRows(int layout, TChoices choices) {
        const Csv csv = ReadCsv(Save(layout, choices, QStringLiteral("layout%1.csv").arg(layout + 1)));
        const QStringList headings =
            layout == 4
                ? QStringList{"Filial",         "Função", "Descrição", "Registros", "Primeiro registro",
                              "Último registro"}
                : QStringList{"Data/hora", "Filial",   "Caixa",     "Função",
                              "Descrição", "Operador", "Observação"};
        QStringList rows;
        for (const auto& row : csv.rows) {
            QStringList fields;
            for (const QString& heading : headings) {
                EXPECT_TRUE(csv.headings.contains(heading)) << heading;
                fields << row.value(heading);
            }
            rows << fields.join('|');
        }
        return rows;
    }
};

// Every layout shows every row of the log that the choices let through, also those of a
// register or a branch that is no longer in its table, and the same on every engine; the days
// of the period are whole, the codes have no padding, and the descriptions are the catalogue's
// (an unknown code shows as itself).
TEST_P(ReportOnEngine, EveryLayoutShowsEveryRowOfTheChoicesInItsOrder) {
    ASSERT_EQ(SqlCommand::Dialect(), EngineDialect(GetParam()));
    const struct {
        TChoices choices;
        QList<QList<int>> logLayouts;
        QStringList summary;
    } cases[] = {
        {TChoices::All,
         {{1, 9, 5, 6, 7, 8, 11, 10, 2},
          {1, 5, 11, 2, 6, 10, 7, 8, 9},
          {1, 2, 5, 11, 6, 10, 7, 8, 9},
          {1, 5, 6, 10, 2, 9, 8, 7, 11}},
         {"0001|ABE_CXA|Abertura de Caixa|2|10/03/2024 00:00:00|11/03/2024 10:00:00",
          "0001|RED_Z|Redução Z|1|12/03/2024 23:59:59|12/03/2024 23:59:59",
          "0001|XYZ_ABC|XYZ_ABC|1|11/03/2024 13:00:00|11/03/2024 13:00:00",
          "0002|ABE_CXA|Abertura de Caixa|1|11/03/2024 10:00:00|11/03/2024 10:00:00",
          "0002|FEC_CXA|Fechar Caixa|1|12/03/2024 08:00:00|12/03/2024 08:00:00",
          "0003|SAN_CXA|Sangria|1|11/03/2024 12:00:00|11/03/2024 12:00:00",
          "0003|TRA_SAL_DEV_SAL|Transferência/Devolução de Saldo (Cred. Pessoal)|1|11/03/2024 11:00:00|"
          "11/03/2024 11:00:00",
          "0009|SAN_CXA|Sangria|1|11/03/2024 09:00:00|11/03/2024 09:00:00"}},
        {TChoices::Lists,
         {{1, 9, 10, 2}, {1, 2, 10, 9}, {1, 2, 10, 9}, {1, 10, 2, 9}},
         // The summary has no register filter.
         {"0001|ABE_CXA|Abertura de Caixa|2|10/03/2024 00:00:00|11/03/2024 10:00:00",
          "0001|RED_Z|Redução Z|1|12/03/2024 23:59:59|12/03/2024 23:59:59",
          "0002|ABE_CXA|Abertura de Caixa|1|11/03/2024 10:00:00|11/03/2024 10:00:00",
          "0002|FEC_CXA|Fechar Caixa|1|12/03/2024 08:00:00|12/03/2024 08:00:00",
          "0009|SAN_CXA|Sangria|1|11/03/2024 09:00:00|11/03/2024 09:00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choices == TChoices::All ? "todas" : "listas");
        for (int layout = 0; layout < 4; ++layout)
            EXPECT_EQ(SavedRows(layout, c.choices), Shown(c.logLayouts[layout])) << "layout " << layout + 1;
        EXPECT_EQ(SavedRows(4, c.choices), c.summary);
    }
    // With every register, the summary counts the rows of the detailed log.
    int counted = 0;
    for (const QString& row : cases[0].summary)
        counted += row.section('|', 3, 3).toInt();
    EXPECT_EQ(counted, cases[0].logLayouts[0].size());
}

// A group of a branch or register is headed by its code and its name, one no longer in its table
// by its code alone.
TEST_P(ReportOnEngine, GroupsAreHeadedByCodeAndNameAndThoseOfAMissingBranchOrRegisterByTheirCode) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    const struct {
        int layout;
        QStringList headings;
    } cases[] = {
        {1, {"Filial 0001 – Matriz", "Filial 0002 – Centro", "Filial 0003 – Norte", "Filial 0009"}},
        {2,
         {"Filial 0001 – Matriz / Caixa 001 – Caixa 01", "Filial 0001 – Matriz / Caixa 002 – Caixa 02",
          "Filial 0002 – Centro / Caixa 001 – Caixa 01", "Filial 0002 – Centro / Caixa 005",
          "Filial 0003 – Norte / Caixa 001 – Caixa 01", "Filial 0009 / Caixa 001"}},
        {4, {"Filial 0001 – Matriz", "Filial 0002 – Centro", "Filial 0003 – Norte", "Filial 0009"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout + 1);
        const QStringList lines = PdfText(Save(c.layout, TChoices::All, "grupos.pdf")).split('\n');
        const QStringList headings = lines.filter(QRegularExpression("^Filial \\d{4}"));
        EXPECT_EQ(headings, c.headings) << lines.join('\n').toStdString();
    }
}

// The heading names the branches and registers picked beside their codes, a register as branch
// and register, one no longer in its table by its codes alone; and says when the report was
// issued.
TEST_P(ReportOnEngine, TheHeadingNamesThePickedBranchesAndRegistersAndWhenTheReportWasIssued) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    const TestSupport::TFixedClock issued(QDateTime(QDate(2024, 3, 13), QTime(8, 7, 30)));
    const QString text = PdfText(Save(0, TChoices::Lists, "cabecalho.pdf"));
    for (const char* line :
         {"Período: 10/03/2024 a 12/03/2024\n", "Filial: 0001 – Matriz, 0002 – Centro, 0009\n",
          "Caixa: 0001/001 – Caixa 01, 0002/005, 0009/001\n", "Emitido em 13/03/2024 às 08:07\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains("0001001")) << text.toStdString();
}

// A note too long for its column goes on over further lines of its row in the PDF, none of its
// words lost, where the CSV has it whole in its field (EveryLayoutShowsEveryRowOfTheChoicesInItsOrder).
TEST_P(ReportOnEngine, ALongNoteIsReadBackWholeAcrossTheLinesOfItsRow) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    const QString note = shown.value(7).section('|', 6);
    ASSERT_GT(note.size(), 90);
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout + 1);
        const QList<ReportReadBack::TPdfWord> column = ReportReadBack::ColumnWords(
            ReportReadBack::PdfWords(Save(layout, TChoices::All, "observacao.pdf")), "Observação");
        const QString words = ReportReadBack::TextsOf(column).join(' ');
        EXPECT_TRUE(words.contains(note)) << words.toStdString();
        const ReportReadBack::TPdfWord* first = ReportReadBack::FindWord(column, "Saldo");
        const ReportReadBack::TPdfWord* last = ReportReadBack::FindWord(column, "Norte");
        ASSERT_TRUE(first && last);
        EXPECT_GT(last->top, first->bottom) << "on further lines";
    }
}

// Branches picked in the lookup are codes, however the engine pads the column: the heading
// names them as they are, their names beside them.
TEST_P(ReportOnEngine, BranchesPickedInTheLookupAreNamedByTheirCodes) {
    REQUIRE_OR_SKIP(PdfToTextInstalled(), "pdftotext não está instalado");
    Pick(screen->rbtListaFilial);
    QStringList listed;
    LogScreenTest::AnswerNextLookup(&listed, [](int, const QString& code) { return code != "0001"; });
    QTest::mouseClick(screen->btnFilial, Qt::LeftButton);
    Reactivate();
    EXPECT_EQ(listed, QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(stFilial, "0002,0003");
    EnterPeriod(QDate(2024, 3, 10), QDate(2024, 3, 12));
    const QString text = PdfText(SaveChosen("filiais.pdf"));
    EXPECT_TRUE(text.contains("Filial: 0002 – Centro, 0003 – Norte\n")) << text.toStdString();
}

// A report's run reads on a connection of its own, on its own thread; stopping it stops the
// engine's statement, even before the first row has come. MariaDB's stop is a statement on
// another connection, which does not wait for the server's answer to the first.
TEST_P(ReportOnEngine, InterruptStopsTheStatementOfARunsConnection) {
    const QString query = [] {
        switch (GetParam()) {
        case TEngineKind::SQLite:
            return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 4000000000) SELECT COUNT(*) FROM n");
        case TEngineKind::MariaDB:
            // Some 10^8 rows, counted in seconds: long enough, and a stop that fails ends in time.
            return QStringLiteral("SELECT COUNT(*) FROM information_schema.COLLATIONS A, "
                                  "information_schema.COLLATIONS B, information_schema.COLLATIONS C");
        default:
            return QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, "
                                  "RDB$FIELDS D");
        }
    }();
    const TThreadConnectionSource source = TThreadConnection::Source();
    // From the moment the connection is there, before its statement starts (the stops come
    // again until it ends); and once the statement has run a while.
    for (const int stopAfterMs : {0, 300}) {
        SCOPED_TRACE(stopAfterMs);
        std::mutex connectionMutex;
        TThreadConnection* running = nullptr;
        std::atomic<bool> done = false;
        QString failure;
        int rows = 0;
        std::thread reading([&] {
            try {
                TThreadConnection connection(source);
                {
                    const std::lock_guard lock(connectionMutex);
                    running = &connection;
                }
                const auto gone = qScopeGuard([&] {
                    const std::lock_guard lock(connectionMutex);
                    running = nullptr;
                });
                QSqlQuery result = SqlCommand::OpenOn(connection.Database(), query, TParams(), true);
                while (result.next())
                    ++rows;
                SqlCommand::CheckFetched(result.lastError());
            } catch (const Exception& e) {
                failure = e.Message();
            }
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < stopAfterMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool endedBeforeTheStop = done;
        QElapsedTimer sinceStop;
        sinceStop.start();
        while (!done && sinceStop.elapsed() < 20000) {
            {
                const std::lock_guard lock(connectionMutex);
                if (running)
                    running->Interrupt();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const qint64 answeredMs = sinceStop.elapsed();
        reading.join();
        EXPECT_FALSE(endedBeforeTheStop) << failure.toStdString();
        EXPECT_LT(answeredMs, 500);
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(failure.startsWith(QStringLiteral("O banco de dados recusou a consulta")))
            << failure.toStdString();
    }
}

// Cancel while the engine still computes the first row stops its statement: the run ends at
// once, says nothing (the engine's own words for the stop included) and leaves no file.
TEST_P(ReportOnEngine, CancelWhileTheEngineComputesTheFirstRowEndsTheRunSilently) {
    QTemporaryDir reports;
    ASSERT_TRUE(QDir().mkpath(reports.filePath(QStringLiteral("Acl471"))));
    QFile layout(reports.filePath(QStringLiteral("Acl471/01-log-detalhado.json")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(R"({"name": "Lento", "query": {
        "default": "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000000000) SELECT COUNT(*) AS N, 'x' AS T FROM n",
        "interbase": "SELECT COUNT(*) AS N, 'x' AS T FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D",
        "oracle": "SELECT COUNT(*) AS N, 'x' AS T FROM information_schema.COLLATIONS A, information_schema.COLLATIONS B, information_schema.COLLATIONS C"},
        "columns": [{"field": "N", "heading": "N"}, {"field": "T", "heading": "Texto"}]})");
    layout.close();
    QFile settings(database.SettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write(QStringLiteral("\n[reports]\nfolder=%1\n").arg(reports.path()).toUtf8());
    settings.close();
    TearDown();
    Reopen();
    ChooseLayout(0);
    EnterPeriod(QDate(2024, 3, 10), QDate(2024, 3, 12));
    const QString path = folder.filePath(QStringLiteral("lento.csv"));
    MessageRecorder messages(&host.window, false);
    QElapsedTimer sinceCancel;
    SaveWhile(path, CancelAfter(0, sinceCancel));
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 200);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    ExpectNothingLeft(path);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportOnEngine,
                         ::testing::Values(TEngineKind::SQLite, TEngineKind::FirebirdEmbedded,
                                           TEngineKind::MariaDB),
                         [](const ::testing::TestParamInfo<TEngineKind>& info) {
                             return EngineName(info.param).toStdString();
                         });

} // namespace
