/*
 * Drives the operation lookup with the mouse and checks the in-memory table cdsCtrlAces behind it.
 * A click on btnPermissao builds the table from the message catalogue and shows the list; OK
 * stores the codes of the checked rows in stPermissao, and Cancel leaves the stored codes alone.
 * PressLookup plays the user, and Rows copies the table out once the dialog has closed. Rows count
 * from 0 and operations from 1, so row 39 is operation 40.
 */
#include "LogScreenFixture.h"
#include "OperationTable.h"
#include "TestSupport.h"

#include "module/Cli_acl47100.h"

#include "_db/ClientDataSet.h"
#include "_db/IntegerField.h"
#include "_db/StringField.h"
#include "_mrv/TBtnPesquisa.h"
#include "_mrv/TDataSetCheckModel.h"
#include "_mrv/TMessages.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace {

// A copy of one table row, unaffected by the rebuild at the next click. The index stays a QVariant
// so that an unset value is not turned into 0.
struct OperationRow {
    QVariant index;
    QString code;
    QString description;
    QString marked;
};

enum class Answer { Ok, Cancel };

struct OperationLookup : LogScreen {
    void SetUp() override {
        LogScreen::SetUp();
        // The lookup button has to be enabled before a test can press it, and a click on a
        // disabled button would do nothing.
        LogScreenTest::Pick(screen->rbtListaPermissao);
        ASSERT_TRUE(screen->btnPermissao->isEnabled());
    }

    // Presses the lookup button and answers the lookup as the user does: checks the given rows
    // of the list, then presses OK or Cancel. Gives the lookup's caption.
    QString PressLookup(const std::vector<int>& rowsToCheck, Answer answer) {
        QString caption;
        bool opened = false;
        // The handler may refer to local variables because it runs inside the click below. A
        // failed ASSERT in it leaves only the handler, not the test.
        TestSupport::OnNextModal([&](QWidget* modal) {
            opened = true;
            caption = modal->windowTitle();
            auto* grid = modal->findChild<QTableView*>("grdLista");
            ASSERT_NE(grid, nullptr);
            for (int row : rowsToCheck) {
                const QModelIndex check = grid->model()->index(row, TDataSetCheckModel::CheckColumn);
                // A row far down the list, such as 39, may be out of view. Scrolling first gives
                // it a rectangle that a click on the viewport can hit.
                grid->scrollTo(check);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(check).center());
            }
            auto* button = modal->findChild<QPushButton*>(answer == Answer::Ok ? "btnOK" : "btnCancelar");
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QTest::mouseClick(screen->btnPermissao, Qt::LeftButton);
        EXPECT_TRUE(opened) << "the lookup did not open";
        return caption;
    }

    // Column positions come from the field objects, so the reading does not depend on the order of
    // the columns.
    std::vector<OperationRow> Rows() const {
        const TClientDataSet* table = screen->cdsCtrlAces;
        std::vector<OperationRow> rows;
        for (int row = 0; row < table->RowCount(); ++row)
            rows.push_back({table->ValueAt(row, screen->cdsCtrlAcesINDEX->Index()),
                            table->ValueAt(row, screen->cdsCtrlAcesIDCTRLACES->Index()).toString(),
                            table->ValueAt(row, screen->cdsCtrlAcesDSCTRLACES->Index()).toString(),
                            table->ValueAt(row, screen->cdsCtrlAcesIDMARCADO->Index()).toString()});
        return rows;
    }
};

TEST_F(OperationLookup, OffersTheFortySixOperationsAndStoresTheCodesPicked) {
    EXPECT_FALSE(screen->cdsCtrlAces->Active()) << "nothing is built before the first click";
    // Row 1 and row 40, whose code has the whole width of the column.
    EXPECT_EQ(PressLookup({0, 39}, Answer::Ok), "Função");
    // Codes are joined by commas in list order: row 0 gives TRO_OPE and row 39 gives
    // TRA_SAL_DEV_SAL.
    EXPECT_EQ(Cli_acl47100::stPermissao, "TRO_OPE,TRA_SAL_DEV_SAL");
    const std::vector<OperationRow> rows = Rows();
    ASSERT_EQ(rows.size(), 46u);
    for (const TOperation& operation : Operations()) {
        const OperationRow& row = rows[size_t(operation.index - 1)];
        EXPECT_EQ(row.index, QVariant(operation.index)) << operation.key;
        EXPECT_EQ(row.description, operation.description) << operation.key;
        EXPECT_EQ(row.code, operation.code) << operation.key;
        // Holds for the two checked rows as well: the checks are not written into the table's mark
        // field.
        EXPECT_TRUE(row.marked.isEmpty()) << operation.key;
    }
}

TEST_F(OperationLookup, TheListShowsTheChecksAndTheDescriptionsWithNoBlankColumn) {
    // The table's mark field is visible, and the module never writes into it.
    ASSERT_TRUE(screen->cdsCtrlAcesIDMARCADO->Visible());
    LogScreenTest::TLookupColumns seen;
    LogScreenTest::LookAtNextLookup(&seen);
    QTest::mouseClick(screen->btnPermissao, Qt::LeftButton);
    // The unnamed header is the check box column; the visible mark field must not add another
    // column beside it.
    EXPECT_EQ(seen.headers, QStringList({"", "Descrição"}));
    EXPECT_EQ(seen.blankColumns, QStringList());
}

TEST_F(OperationLookup, ASecondClickRebuildsTheTableAndCancelKeepsTheChoice) {
    PressLookup({35}, Answer::Ok);
    EXPECT_EQ(Cli_acl47100::stPermissao, "ABE_CXA");

    // Rows 14 and 15 are checked and then cancelled, so neither LEI_X nor RED_Z may reach the
    // stored codes.
    PressLookup({14, 15}, Answer::Cancel);
    EXPECT_EQ(Cli_acl47100::stPermissao, "ABE_CXA");
    const std::vector<OperationRow> rows = Rows();
    // Still 46 rows and not 92: the second click replaces the rows of the first.
    ASSERT_EQ(rows.size(), 46u);
    EXPECT_EQ(rows[14].code, "LEI_X");
    EXPECT_EQ(rows[15].code, "RED_Z");
}

TEST_F(OperationLookup, TheCodeComesFromTheLastEqualCatalogueTextOrStaysEmpty) {
    const QString tooLong = QString(120, 'x');
    QStringList lines = screen->msgPadrao->Lines();
    // Gives MSG2 the same text as MSG1. The bar in the pattern keeps MSG20 to MSG29 from matching.
    lines.replaceInStrings(QRegularExpression("^MSG2\\|.*$"), "MSG2|Trocar Operador");
    // Longer than the description column: the stored description is cut and matches no text.
    lines.replaceInStrings(QRegularExpression("^MSG3\\|.*$"), "MSG3|" + tooLong);
    // Must come before the click, which builds the table from these lines.
    screen->msgPadrao->SetLines(lines);

    PressLookup({}, Answer::Cancel);
    const std::vector<OperationRow> rows = Rows();
    ASSERT_EQ(rows.size(), 46u);
    // The code is found through the description. "Trocar Operador" matches MSG1 and then MSG2, and
    // the last match wins, so rows 1 and 2 both get DEV_ITE. Row 3 keeps 100 of its 120
    // characters, equals no catalogue text and gets no code. Row 4 shows that an untouched entry
    // still finds its own.
    const struct {
        int index;
        QString description;
        QString code;
    } cases[] = {
        {1, "Trocar Operador", "DEV_ITE"},
        {2, "Trocar Operador", "DEV_ITE"},
        {3, tooLong.left(100), ""},
        {4, "Cancela Último Item", "CAN_ULT"},
    };
    for (const auto& expected : cases) {
        const OperationRow& row = rows[size_t(expected.index - 1)];
        EXPECT_EQ(row.description, expected.description) << "row " << expected.index;
        EXPECT_EQ(row.code, expected.code) << "row " << expected.index;
    }
}

} // namespace
