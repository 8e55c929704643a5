/*
 * Works the lookup dialog that lists a data set's rows, narrows them by a search and hands back
 * the checked keys as text joined with commas. The demonstration database is written and opened
 * once for the suite, and TSqlRows queries it through a named connection, while the data sets are
 * opened anew for each test. Since PesquisaLista returns only when its dialog closes, Pick first
 * registers the function that will work the dialog and then makes the call. The last test checks
 * the texts that describe a choice and opens no dialog.
 */
#include "_mrv/Pesqlista.h"
#include "_db/ClientDataSet.h"
#include "_db/CompactRows.h"
#include "_db/DataSource.h"
#include "_db/StringField.h"
#include "_ger/DemoDatabase.h"
#include "_rtl/Exceptions.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using Pesqlista::PesquisaLista;

namespace {

// Set-up, queries and removal all find the connection by this name, which also keeps it apart from
// Qt's default connection.
const QString connectionName = QStringLiteral("PesqlistaTest");

// The rows of a query on the demo database, read the way the suite's queries read them: a value
// per field, or held compact as the queries hold them.
class TSqlRows : public TDataSet {
public:
    explicit TSqlRows(QString sql)
        : sql_(std::move(sql)) {}

    // Chooses the form in which DoOpen hands the rows over; changing it does nothing to rows
    // already loaded.
    bool compact = false;

protected:
    void DoOpen() override {
        QSqlQuery query(QSqlDatabase::database(connectionName));
        if (!query.exec(sql_))
            throw Exception(query.lastError().text());
        QList<TFieldDef> columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns.append({query.record().fieldName(i), ftString, 0});
        // Holds one query column for each declared field, so rows are built in the order of the
        // fields and not of the SELECT. The fields must therefore exist before the data set is
        // opened.
        const std::vector<int> columnOfField = BindFieldsToColumns(columns);
        std::vector<TRow> rows;
        // Both stores are filled with the same values whatever `compact` says; the flag only
        // decides which of them is loaded.
        TCompactRows compactRows(static_cast<int>(columnOfField.size()));
        while (query.next()) {
            TRow row;
            for (int column : columnOfField) {
                row.push_back(query.value(column));
                compactRows.AddValue(query.value(column));
            }
            rows.push_back(std::move(row));
            // Closes the row once it has one value for each field, the width the store was created
            // with.
            compactRows.EndRow();
        }
        if (compact)
            LoadRows(std::move(compactRows));
        else
            LoadRows(std::move(rows));
    }

private:
    QString sql_;
};

// Adds a text field to a data set that is not open yet. The field is tied to the data set given to
// its constructor, and the pointer is returned only so that the caller can set width or
// visibility.
TStringField* Declare(TDataSet& dataSet, const QString& name, int size, const QString& label) {
    auto* field = new TStringField(&dataSet, name, size);
    field->setDisplayLabel(label);
    return field;
}

// The lookup dialog as the user sees it.
struct TLookupDialog {
    // The object names are the contract with the dialog: findChild gives null for a name it does
    // not find, and the helpers below use the pointers unchecked.
    explicit TLookupDialog(QWidget* modal)
        : dialog(qobject_cast<QDialog*>(modal))
        , search(modal->findChild<QLineEdit*>("edtPesquisa"))
        , list(modal->findChild<QTableView*>("grdLista"))
        , count(modal->findChild<QLabel*>("lblSelecionados"))
        , all(modal->findChild<QPushButton*>("btnTodos"))
        , none(modal->findChild<QPushButton*>("btnNenhum"))
        , ok(modal->findChild<QPushButton*>("btnOK"))
        , cancel(modal->findChild<QPushButton*>("btnCancelar")) {}

    // Counts what the search lets through, so row numbers in these helpers are positions in the
    // list as shown, not in the data set.
    int Rows() const { return list->model()->rowCount(); }
    // The texts of a column in the rows shown.
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < Rows(); ++row)
            texts << list->model()->index(row, column).data().toString();
        return texts;
    }
    // The first column's texts of the rows shown checked.
    QStringList Checked() const {
        QStringList texts;
        for (int row = 0; row < Rows(); ++row)
            if (list->model()->index(row, 0).data(Qt::CheckStateRole) == Qt::Checked)
                texts << list->model()->index(row, 1).data().toString();
        return texts;
    }
    QStringList Headers() const {
        QStringList texts;
        // Column 0 carries the check marks; the visible fields begin at 1.
        for (int column = 1; column < list->model()->columnCount(); ++column)
            texts << list->model()->headerData(column, Qt::Horizontal).toString();
        return texts;
    }
    void ClickCheck(int row) const {
        // visualRect is in the viewport's coordinates and an item view takes its mouse events
        // there, so the click goes to the viewport. The row has to be scrolled into view, or the
        // point lies outside it.
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Defined further down because it needs TypeInto.
    void Search(const QString& text) const;

    QDialog* dialog;
    QLineEdit* search;
    QTableView* list;
    QLabel* count;
    QPushButton* all;
    QPushButton* none;
    QPushButton* ok;
    QPushButton* cancel;
};

// Keys go wherever the focus is, as from a keyboard.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // focusWidget() is null while no window of the application is active, which is why Pick waits
    // for the dialog to become active before anything is pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}
// QTest's own typing knows ASCII only.
void TypeInto(QWidget* widget, const QString& text) {
    // One event for each UTF-16 unit, with the character in the event's text and no key code; an
    // accent typed as a mark of its own is thus an event of its own.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}
void Type(const QString& text) {
    // The focus is looked up once, so the whole text goes to one widget even if its first
    // character moves the focus.
    TypeInto(QApplication::focusWidget(), text);
}

void TLookupDialog::Search(const QString& text) const {
    // Selecting everything and deleting it makes each search start afresh; with an empty text the
    // field stays empty and all rows show again.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    TypeInto(search, text);
}

class PesqlistaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        TDemoDatabase::Write(folder_->filePath("demo.db"));
        // This handle ends with the function, and the queries in DoOpen are local too, so none is
        // left in use when the connection is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        database.setDatabaseName(folder_->filePath("demo.db"));
        ASSERT_TRUE(database.open());
    }
    static void TearDownTestSuite() {
        // The connection goes first, then the folder that holds its database file.
        QSqlDatabase::removeDatabase(connectionName);
        delete folder_;
    }

    void SetUp() override {
        // Fields are declared before Open, which binds them to the query's columns, and each
        // source gets its data set once that is open.
        Declare(filiais_, "CDFILIAL", 4, "Código");
        Declare(filiais_, "NMFILIAL", 30, "Nome");
        filiais_.Open();
        dtsFilial_.setDataSet(&filiais_);

        Declare(caixas_, "CDFILIAL", 4, "Filial")->setDisplayWidth(6);
        Declare(caixas_, "CDCAIXA", 3, "Código");
        Declare(caixas_, "NMCAIXA", 30, "Nome");
        // The key joins the four characters of CDFILIAL and the three of CDCAIXA, so 0001 and 002
        // give 0001002. It is hidden from the list, yet its values are what the lookup takes in
        // and gives back.
        TStringField* key = Declare(caixas_, "CAIXA", 7, QString());
        key->setVisible(false);
        key->setReadOnly(true);
        caixas_.Open();
        dtsCaixa_.setDataSet(&caixas_);
    }

    // Opens the lookup with `result` as it comes in and lets `act` work the dialog; the result
    // as the lookup leaves it.
    static QString Pick(TDataSource& dataSource, const QString& keyField, const QString& title,
                        QString result, const std::function<void(const TLookupDialog&)>& act) {
        // Has to be registered before PesquisaLista is called, as that call blocks until the
        // dialog closes. The references captured stay valid because the function runs while Pick
        // is still waiting.
        TestSupport::OnNextModal([&](QWidget* modal) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
            act(TLookupDialog(modal));
            // Without this a failed `act` would leave the dialog open and the whole run waiting.
            if (modal->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                qobject_cast<QDialog*>(modal)->reject();
            }
        });
        PesquisaLista(&dataSource, keyField, title, false, result);
        // `result` is Pick's own copy, which PesquisaLista changes in place; the caller's text
        // stays as it was.
        return result;
    }
    QString PickCaixas(const QString& result, const std::function<void(const TLookupDialog&)>& act) {
        return Pick(dtsCaixa_, "CAIXA", "Caixa", result, act);
    }
    QString PickFiliais(const QString& result, const std::function<void(const TLookupDialog&)>& act) {
        return Pick(dtsFilial_, "CDFILIAL", "Filial", result, act);
    }

    // One folder for the whole suite, created in SetUpTestSuite and deleted in TearDownTestSuite;
    // the tests only read the database in it.
    static QTemporaryDir* folder_;
    TSqlRows filiais_{"SELECT CDFILIAL, NMFILIAL FROM FILIAL ORDER BY CDFILIAL"};
    // The alias gives the joined value the name of the declared key field, and ORDER BY sets the
    // order in which the checked keys come back.
    TSqlRows caixas_{"SELECT C.CDFILIAL, C.CDCAIXA, C.NMCAIXA, C.CDFILIAL||C.CDCAIXA AS CAIXA"
                     " FROM FILIAL F, CAIXA C WHERE C.CDFILIAL = F.CDFILIAL ORDER BY C.CDFILIAL, C.CDCAIXA"};
    TDataSource dtsFilial_;
    TDataSource dtsCaixa_;
};
QTemporaryDir* PesqlistaTest::folder_ = nullptr;

TEST_F(PesqlistaTest, TitleAndColumnsFollowTheDataSet) {
    PickCaixas("", [](const TLookupDialog& lookup) {
        EXPECT_EQ(lookup.dialog->windowTitle(), "Caixa");
        EXPECT_EQ(lookup.Headers(), QStringList({"Filial", "Código", "Nome"}))
            << "the computed key stays hidden";
        EXPECT_EQ(lookup.Rows(), 13);
        // The first three rows belong to branch 0001 and the fourth starts 0002, so the numbering
        // begins again at Caixa 01; the next check reads the branch codes on both sides of that
        // change.
        EXPECT_EQ(lookup.Column(3).mid(0, 4), QStringList({"Caixa 01", "Caixa 02", "Caixa 03", "Caixa 01"}));
        EXPECT_EQ(lookup.Column(1).mid(2, 2), QStringList({"0001", "0002"}));
        lookup.cancel->click();
    });
}

TEST_F(PesqlistaTest, CheckedRowsComeBackInTheDataSetsOrder) {
    const QString result = PickCaixas("", [](const TLookupDialog& lookup) {
        EXPECT_EQ(lookup.count->text(), "0 de 13 selecionados");
        // Row 5 is 0003001 and row 1 is 0001002. They are clicked against the list's order but
        // come back in it, and the second click on row 8 undoes the first.
        lookup.ClickCheck(5);
        lookup.ClickCheck(1);
        lookup.ClickCheck(8);
        lookup.ClickCheck(8);
        EXPECT_EQ(lookup.count->text(), "2 de 13 selecionados");
        QTest::mouseClick(lookup.ok, Qt::LeftButton);
    });
    EXPECT_EQ(result, "0001002,0003001");
}

TEST_F(PesqlistaTest, SelectAllAndNoneActOnTheRowsTheSearchShows) {
    // 0005002 comes in checked and the search hides it. Checking all adds 0001003 and 0003003,
    // which makes three; checking none among the rows of 0001 then takes away 0001003 alone and
    // leaves two.
    const QString result = PickCaixas("0005002", [](const TLookupDialog& lookup) {
        lookup.Search("caixa 03");
        EXPECT_EQ(lookup.Column(1), QStringList({"0001", "0003"}));
        QTest::mouseClick(lookup.all, Qt::LeftButton);
        EXPECT_EQ(lookup.count->text(), "3 de 13 selecionados") << "the hidden entry code stays checked";

        lookup.Search("");
        EXPECT_EQ(lookup.Rows(), 13);
        lookup.Search("0001");
        EXPECT_EQ(lookup.Rows(), 3);
        QTest::mouseClick(lookup.none, Qt::LeftButton);
        EXPECT_EQ(lookup.count->text(), "2 de 13 selecionados");
        QTest::mouseClick(lookup.ok, Qt::LeftButton);
    });
    EXPECT_EQ(result, "0003003,0005002");
}

// People type a search without accents and in any case; the names keep theirs.
TEST_F(PesqlistaTest, SearchIgnoresCaseAndAccents) {
    struct Case {
        QString text;
        QStringList codes;
    };
    // A text matches anywhere inside one value, spaces included, so "MATRIZ cen" is found within a
    // name. "1matriz" would match if the code 0001 and the name after it were joined, and
    // "botanica" differs by a letter, not by an accent.
    const QList<Case> cases = {
        {"botanico", {"0005"}},
        {"BOTÂNICO", {"0005"}},
        {"Botânico", {"0005"}},
        {"botánico", {"0005"}} /* another accent on the same letter */,
        {"rodoviaria", {"0004"}},
        {"RODOVIÁRIA", {"0004"}},
        {QString::fromUtf8("rodovia\u0301ria"), {"0004"}} /* the accent typed as a mark of its own */,
        {"ar", {"0003", "0004", "0005"}} /* "Rodoviária" among them */,
        {"MATRIZ cen", {"0001"}},
        {"0003", {"0003"}},
        {"1matriz", {}} /* never across two values */,
        {"botanica", {}},
        {"", {"0001", "0002", "0003", "0004", "0005"}},
    };
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact rows" : "a value per field");
        // The form is read on opening, so the data set has to be closed and opened again around
        // the change.
        filiais_.Close();
        filiais_.compact = compact;
        filiais_.Open();
        PickFiliais("", [&](const TLookupDialog& lookup) {
            for (const Case& c : cases) {
                // Search clears the field first, so one dialog serves all cases without one
                // affecting the next.
                lookup.Search(c.text);
                EXPECT_EQ(lookup.Column(1), c.codes) << c.text;
            }
            lookup.cancel->click();
        });
    }
}

// The operation list: the description is the one visible column, and its cedillas and tildes
// are the ones people leave out.
TEST_F(PesqlistaTest, SearchFindsDescriptionsWrittenWithoutAccents) {
    // A data set held in memory, with its fields declared before CreateDataSet. The hidden key
    // takes no column in the list, so Column(1) is the description.
    TClientDataSet operations;
    Declare(operations, "IDCTRLACES", 15, "Permissão")->setVisible(false);
    Declare(operations, "DSCTRLACES", 100, "Descrição");
    operations.CreateDataSet();
    for (const char* description : {"Função", "Redução Z", "Devolução Item", "Posição Mesa", "Sangria"}) {
        operations.Append();
        operations.FieldByName("DSCTRLACES")->setAsString(QString::fromUtf8(description));
        // The key is the first three letters in capitals, "Sangria" giving SAN; the five
        // descriptions yield five different keys.
        operations.FieldByName("IDCTRLACES")->setAsString(QString::fromUtf8(description).left(3).toUpper());
        operations.Post();
    }
    TDataSource source;
    source.setDataSet(&operations);
    struct Case {
        QString text;
        QStringList shown;
    };
    // Accents are dropped letter by letter: "posiçao" has the cedilla but not the tilde and still
    // finds its row, and "cao" finds the four descriptions that contain "ção".
    const QList<Case> cases = {
        {"funcao", {"Função"}},
        {"FUNÇÃO", {"Função"}},
        {"cao", {"Função", "Redução Z", "Devolução Item", "Posição Mesa"}},
        {"reducao z", {"Redução Z"}},
        {"posiçao", {"Posição Mesa"}},
        {"SAN", {"Sangria"}},
    };
    Pick(source, "IDCTRLACES", "Função", "", [&](const TLookupDialog& lookup) {
        for (const Case& c : cases) {
            lookup.Search(c.text);
            EXPECT_EQ(lookup.Column(1), c.shown) << c.text;
        }
        lookup.cancel->click();
    });
}

TEST_F(PesqlistaTest, EntryCodesComeCheckedOnlyAsWholeCodes) {
    // 00012 contains the existing code 0001 but must not check it, and 9999 exists nowhere. Row 0,
    // which is 0001, is therefore still unchecked when clicked, and only the two real codes
    // return.
    const QString result = PickFiliais("0003,00012,9999", [](const TLookupDialog& lookup) {
        EXPECT_EQ(lookup.Checked(), QStringList({"0003"}));
        EXPECT_EQ(lookup.count->text(), "1 de 5 selecionados");
        lookup.ClickCheck(0);
        QTest::mouseClick(lookup.ok, Qt::LeftButton);
    });
    EXPECT_EQ(result, "0001,0003") << "codes the data set lacks are not kept";
}

TEST_F(PesqlistaTest, CancelOrClosingLeavesTheResultAsItWas) {
    const QList<std::function<void(const TLookupDialog&)>> ways = {
        [](const TLookupDialog& lookup) { QTest::mouseClick(lookup.cancel, Qt::LeftButton); },
        [](const TLookupDialog&) { Press(Qt::Key_Escape); },
        [](const TLookupDialog& lookup) { lookup.dialog->close(); },
    };
    for (const auto& leave : ways) {
        const QString result = PickFiliais("0002,XYZ", [&](const TLookupDialog& lookup) {
            // The checks are changed before leaving, so a result written back by mistake would
            // show. XYZ is no code of the data set and would be lost if the text were built anew.
            lookup.ClickCheck(0);
            QTest::mouseClick(lookup.none, Qt::LeftButton);
            leave(lookup);
        });
        EXPECT_EQ(result, "0002,XYZ");
    }
}

TEST_F(PesqlistaTest, NothingCheckedGivesTheEmptyText) {
    EXPECT_EQ(PickFiliais("0001,0002",
                          [](const TLookupDialog& lookup) {
                              // Both entry codes exist and come in checked, so the empty result is
                              // due to the click on this button.
                              QTest::mouseClick(lookup.none, Qt::LeftButton);
                              QTest::mouseClick(lookup.ok, Qt::LeftButton);
                          }),
              "");

    // With no rows to list, checking all has nothing to act on, and OK drops the entry code 0001
    // because no row carries it.
    TClientDataSet empty;
    new TStringField(&empty, "CDFILIAL", 4);
    empty.CreateDataSet();
    TDataSource dtsEmpty;
    dtsEmpty.setDataSet(&empty);
    EXPECT_EQ(Pick(dtsEmpty, "CDFILIAL", "Filial", "0001",
                   [](const TLookupDialog& lookup) {
                       EXPECT_EQ(lookup.Rows(), 0);
                       QTest::mouseClick(lookup.all, Qt::LeftButton);
                       QTest::mouseClick(lookup.ok, Qt::LeftButton);
                   }),
              "");
}

TEST_F(PesqlistaTest, WorksFromTheKeyboardAlone) {
    const QString result = PickCaixas("", [](const TLookupDialog& lookup) {
        EXPECT_EQ(QApplication::focusWidget(), lookup.search);
        Type("caixa 02");
        EXPECT_EQ(lookup.Rows(), 5);
        // Down moves from the search to the first row of the list. Space checks it, two steps down
        // Space checks the third row, and two steps up Space unchecks the first again, which
        // leaves 0003 alone.
        Press(Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), lookup.list);
        Press(Qt::Key_Space);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Space);
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        Press(Qt::Key_Space);
        EXPECT_EQ(lookup.Checked(), QStringList({"0003"}));
        // Return accepts the dialog although the focus is in the list.
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(result, "0003002");

    const QString all = PickCaixas("", [](const TLookupDialog& lookup) {
        Type("0002");
        Press(Qt::Key_Down);
        Type("0"); // typing in the list goes on with the search
        EXPECT_EQ(QApplication::focusWidget(), lookup.search);
        EXPECT_EQ(lookup.search->text(), "00020");
        // Brings the search back to "0002", whose two rows Alt+T then checks.
        Press(Qt::Key_Backspace);
        Press(Qt::Key_T, Qt::AltModifier);
        // A mnemonic clicks its button a moment later, as the button shows itself pressed.
        EXPECT_TRUE(TestSupport::WaitFor([&] { return lookup.count->text() == "2 de 13 selecionados"; }));
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(all, "0002001,0002002");
}

TEST_F(PesqlistaTest, RefusesWhatItCannotListWithAClearMessage) {
    TDataSource unbound;
    TDataSource closed;
    // Never opened, which makes the source bound to it the closed case; `unbound` has no data set
    // at all.
    TSqlRows closedRows("SELECT CDFILIAL FROM FILIAL");
    closed.setDataSet(&closedRows);
    struct Case {
        TDataSource* dataSource;
        QString keyField;
        QString message;
    };
    const QList<Case> cases = {
        {nullptr, "CDFILIAL", "A pesquisa \"Filial\" não recebeu uma fonte de dados."},
        {&unbound, "CDFILIAL",
         "A fonte de dados da pesquisa \"Filial\" não está ligada a um conjunto de dados."},
        {&closed, "CDFILIAL", "O conjunto de dados da pesquisa \"Filial\" está fechado."},
        {&dtsFilial_, "CDCAIXA",
         "O campo chave 'CDCAIXA' não existe no conjunto de dados da pesquisa \"Filial\"."},
    };
    for (const Case& c : cases) {
        QString result = "0001";
        try {
            // Each refusal has to come before a dialog is shown, as nothing is registered here to
            // close one. The entry text must survive the exception, which is checked after the
            // catch.
            PesquisaLista(c.dataSource, c.keyField, "Filial", false, result);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Message(), c.message);
        }
        EXPECT_EQ(result, "0001");
    }
}

// What a list choice holds, as its tooltip and the status bar tell it: a count and the names,
// a long list cut short, one name to a line in a tooltip that would run too wide.
TEST(PickedTexts, TellNoneOneSeveralAllAndCutALongList) {
    const Pesqlista::TPickedNoun funcao{"função", "funções", true};
    const Pesqlista::TPickedNoun caixa{"caixa", "caixas", false};
    const Pesqlista::TPickedNoun filial{"filial", "filiais", true};
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("Função %1").arg(i);
    const QStringList longBranches = {"0001 – Matriz Centro", "0003 – Restaurante Beira-Mar",
                                      "0005 – Cantina Jardim Botânico"};
    struct Case {
        const char* what;
        // The names chosen and the number of entries offered, where 0 stands for a number not
        // known.
        Pesqlista::TPicked picked;
        Pesqlista::TPickedNoun noun;
        QString line;
        QString toolTip; // when it is not the line
    };
    // The noun follows the number offered, as in "1 de 46 funções", or the number chosen when the
    // other is not known, as in "1 filial". A full choice is told without names, except when there
    // is just one entry. Past ten names the rest is counted: 20 chosen less 10 shown gives "e mais
    // 10".
    const QList<Case> cases = {
        {"none", {{}, 46}, funcao, "Nenhuma função escolhida", {}},
        {"none, of a masculine noun", {{}, 13}, caixa, "Nenhum caixa escolhido", {}},
        {"one", {{"Sangria"}, 46}, funcao, "1 de 46 funções: Sangria", {}},
        {"several",
         {{"Cancela Cupom", "Sangria", "Abrir Gaveta"}, 46},
         funcao,
         "3 de 46 funções: Cancela Cupom, Sangria, Abrir Gaveta",
         {}},
        {"all", {twenty, 20}, funcao, "Todas as 20 funções", {}},
        {"all, of a masculine noun", {{"a", "b"}, 2}, caixa, "Todos os 2 caixas", {}},
        {"the only one there is",
         {{"0001/001 – Caixa 01"}, 1},
         caixa,
         "1 de 1 caixa: 0001/001 – Caixa 01",
         {}},
        {"the list offered not known", {{"0001"}, 0}, filial, "1 filial: 0001", {}},
        {"several, the list offered not known", {{"0001", "0002"}, 0}, filial, "2 filiais: 0001, 0002", {}},
        {"several with long names",
         {longBranches, 5},
         filial,
         "3 de 5 filiais: 0001 – Matriz Centro, 0003 – Restaurante Beira-Mar, 0005 – Cantina Jardim Botânico",
         "3 de 5 filiais:\n0001 – Matriz Centro\n0003 – Restaurante Beira-Mar\n0005 – Cantina Jardim "
         "Botânico"},
        {"more than ten",
         {twenty, 46},
         funcao,
         "20 de 46 funções: Função 1, Função 2, Função 3, Função 4, Função 5, Função 6, Função 7, Função 8, "
         "Função 9, Função 10 … e mais 10",
         "20 de 46 funções:\nFunção 1\nFunção 2\nFunção 3\nFunção 4\nFunção 5\nFunção 6\nFunção 7\n"
         "Função 8\nFunção 9\nFunção 10\n… e mais 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pesqlista::PickedLine(c.picked, c.noun), c.line);
        // An empty toolTip in a case means that the tooltip must equal the line.
        EXPECT_EQ(Pesqlista::PickedToolTip(c.picked, c.noun), c.toolTip.isEmpty() ? c.line : c.toolTip);
    }
}

} // namespace
