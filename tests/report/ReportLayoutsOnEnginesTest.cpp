#include "EngineDatabase.h"
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_ger/SqlCommand.h"
#include "_rtl/HostSettings.h"

#include <QFile>
#include <algorithm>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

// A few log rows on the edges of the period 10/03/2024 to 12/03/2024 and of the filters
// (branches 0001 and 0003, registers 0001/001 and 0003/001, three operations).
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
    "'0151', "
    "'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (3, '0001', '001', 'ABE_CXA', '2024-03-09 23:59:59', '0101', 'Ana', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (4, '0001', '001', 'ABE_CXA', '2024-03-13 00:00:00', '0101', 'Ana', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (5, '0001', '002', 'ABE_CXA', '2024-03-11 10:00:00', '0102', 'Carla', "
    "'0151', 'Bruno', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (6, '0002', '001', 'ABE_CXA', '2024-03-11 10:00:00', '0201', 'Diego', "
    "'0251', 'Eva', NULL)",
    "INSERT INTO LOGCTRLACES VALUES (7, '0003', '001', 'TRA_SAL_DEV_SAL', '2024-03-11 11:00:00', '0301', "
    "'Fábio', '0351', 'Gil', 'Saldo devolvido')",
    "INSERT INTO LOGCTRLACES VALUES (8, '0003', '001', 'SAN_CXA', '2024-03-11 12:00:00', '0301', 'Fábio', "
    "'0351', 'Gil', 'Sangria de R$ 50,00')",
};

QString NameOf(TEngineKind kind) {
    return kind == TEngineKind::SQLite ? "SQLite" : "FirebirdEmbedded";
}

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

    // The time, branch, register, operation and description of every saved row (in the summary:
    // branch, operation and count), in order; codes come back as they are, with no padding.
    QStringList SavedRows(int layout, bool lists) {
        TearDown();
        Reopen();
        ChooseLayout(layout);
        if (lists) {
            Pick(screen->rbtListaFilial);
            stFilial = "0001,0003";
            if (layout != 4) {
                Pick(screen->rbtListaCaixa);
                stCaixa = "0001001,0003001";
            }
            Pick(screen->rbtListaPermissao);
            stPermissao = "ABE_CXA,RED_Z,TRA_SAL_DEV_SAL";
        }
        EnterPeriod(QDate(2024, 3, 10), QDate(2024, 3, 12));
        const QString path = folder.filePath(QStringLiteral("layout%1.csv").arg(layout + 1));
        QFile::remove(path);
        EXPECT_TRUE(SaveAs(path));
        QFile csv(path);
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
        const QStringList headings = lines.isEmpty() ? QStringList() : lines.takeFirst().split(';');
        QStringList rows;
        for (const QString& line : lines) {
            const QStringList fields = line.split(';');
            const auto field = [&](const char* heading) {
                return fields.value(headings.indexOf(QString::fromUtf8(heading)));
            };
            rows << (layout == 4 ? field("Filial") + ' ' + field("Função") + ' ' + field("Registros")
                                 : QStringList{field("Data/hora"), field("Filial"), field("Caixa"),
                                               field("Função"), field("Descrição")}
                                       .join(' '));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(ReportOnEngine, EveryLayoutKeepsTheDaysOfThePeriodWholeAndTheFiltersExact) {
    ASSERT_EQ(SqlCommand::Dialect(),
              GetParam() == TEngineKind::SQLite ? TSqlDialect::Default : TSqlDialect::InterBase);
    const QStringList chosen = {
        "10/03/2024 00:00:00 0001 001 ABE_CXA Abertura de Caixa",
        "11/03/2024 11:00:00 0003 001 TRA_SAL_DEV_SAL Transferência/Devolução de Saldo (Cred. Pessoal)",
        "12/03/2024 23:59:59 0001 001 RED_Z Redução Z",
    };
    for (int layout = 0; layout < 4; ++layout)
        EXPECT_EQ(SavedRows(layout, true), chosen) << "layout " << layout + 1;
    EXPECT_EQ(SavedRows(4, true), QStringList({"0001 ABE_CXA 2", "0001 RED_Z 1", "0003 TRA_SAL_DEV_SAL 1"}));

    const QStringList everything = {
        "10/03/2024 00:00:00 0001 001 ABE_CXA Abertura de Caixa",
        "11/03/2024 10:00:00 0001 002 ABE_CXA Abertura de Caixa",
        "11/03/2024 10:00:00 0002 001 ABE_CXA Abertura de Caixa",
        "11/03/2024 11:00:00 0003 001 TRA_SAL_DEV_SAL Transferência/Devolução de Saldo (Cred. Pessoal)",
        "11/03/2024 12:00:00 0003 001 SAN_CXA Sangria",
        "12/03/2024 23:59:59 0001 001 RED_Z Redução Z",
    };
    EXPECT_EQ(SavedRows(0, false), everything);
    EXPECT_EQ(SavedRows(4, false), QStringList({"0001 ABE_CXA 2", "0001 RED_Z 1", "0002 ABE_CXA 1",
                                                "0003 SAN_CXA 1", "0003 TRA_SAL_DEV_SAL 1"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportOnEngine,
                         ::testing::Values(TEngineKind::SQLite, TEngineKind::FirebirdEmbedded),
                         [](const ::testing::TestParamInfo<TEngineKind>& info) {
                             return NameOf(info.param).toStdString();
                         });

} // namespace
