/*
 * Checks how the screen's handler fills a report's query parameters before the query runs. Each
 * row of a table names the parameters a collection declares, a step that arranges the screen, and
 * the expected values; the test enters the period, calls the handler directly and compares every
 * declared parameter. A filter travels as a pair, a list and an indicator that is "T" for all and
 * empty for a list. A last fixture covers an installation locked to one branch.
 */
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_db/Params.h"

#include <QMap>
#include <QRegularExpression>
#include <QVariant>
#include <functional>

using namespace Cli_acl47100;
using LogScreenTest::Pick;

namespace {

// Every parameter starts with this text, which no expected value uses, so a parameter the handler
// left alone can be told from one it set to empty.
const QString untouched = QStringLiteral("antes");
const QDate start(2024, 3, 1);
const QDate end(2024, 3, 5);
const QStringList allEight = {"P_CDFILIAL",  "P_TCDFILIAL",  "P_CDCAIXA", "P_TCDCAIXA",
                              "P_IDOPERFOS", "P_TIDOPERFOS", "P_DATAINI", "P_DATAFIN"};

// A collection, the screen's state, and what each parameter holds after the call (a name
// left out of `expected` keeps the value it had).
struct Binding {
    // Also becomes part of the test's name, so it must stay unique after the clean-up at the end
    // of the table's instantiation, which drops digits.
    const char* name;
    QStringList declared;
    std::function<void(ReportScreen&)> arrange;
    QMap<QString, QVariant> expected;
};

// Google Test finds this overload by the argument's type and prints the name in a failure instead
// of the bytes of the struct.
void PrintTo(const Binding& binding, std::ostream* os) {
    *os << binding.name;
}

QStringList Without(QStringList names, const QString& name) {
    names.removeAll(name);
    return names;
}

// What a new screen gives once the period is entered; the other rows are written as changes to it.
// Constants in a file are built in order, so this must stay below start and end and above
// bindings.
const QMap<QString, QVariant> allAndPeriod = {
    {"P_CDFILIAL", ""},  {"P_TCDFILIAL", "T"},  {"P_CDCAIXA", ""},    {"P_TCDCAIXA", "T"},
    {"P_IDOPERFOS", ""}, {"P_TIDOPERFOS", "T"}, {"P_DATAINI", start}, {"P_DATAFIN", end},
};

// insert replaces the value of a key already present, so the changes win. The map is taken by
// value and the shared table stays as it is.
QMap<QString, QVariant> With(QMap<QString, QVariant> values, const QMap<QString, QVariant>& changes) {
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

QMap<QString, QVariant> Except(QMap<QString, QVariant> values, const QStringList& names) {
    for (const QString& name : names)
        values.remove(name);
    return values;
}

// The picks go first because a pick rewrites the module's string; codes assigned before it would
// be lost.
void ChooseLists(ReportScreen& t) {
    Pick(t.screen->rbtListaFilial);
    Pick(t.screen->rbtListaCaixa);
    Pick(t.screen->rbtListaPermissao);
    // As the lookups write them; what they hold goes on unchanged, blanks and all.
    stFilial = "0001,0003";
    stCaixa = "0001001,0003002 ";
    stPermissao = "TRO_OPE,TRA_SAL_DEV_SAL";
}

// A filter's pair is filled only when both names are declared. Without P_TCDFILIAL seven names
// remain: P_CDFILIAL keeps "antes" and the other six are filled. The two dates are not a pair, so
// P_DATAINI alone is filled. Names must match exactly, hence P_CDFILIAL2 and CDFILIAL in the first
// row.
const Binding bindings[] = {
    {"nenhum dos oito", {"P_OUTRO", "P_CDFILIAL2", "CDFILIAL"}, [](ReportScreen&) {}, {}},
    {"lista de filial sem seu indicador", Without(allEight, "P_TCDFILIAL"), [](ReportScreen&) {},
     Except(allAndPeriod, {"P_CDFILIAL", "P_TCDFILIAL"})},
    {"indicador de filial sem sua lista", Without(allEight, "P_CDFILIAL"), ChooseLists,
     Except(With(allAndPeriod, {{"P_CDCAIXA", "0001001,0003002 "},
                                {"P_TCDCAIXA", ""},
                                {"P_IDOPERFOS", "TRO_OPE,TRA_SAL_DEV_SAL"},
                                {"P_TIDOPERFOS", ""}}),
            {"P_CDFILIAL", "P_TCDFILIAL"})},
    {"todas", allEight, [](ReportScreen&) {}, allAndPeriod},
    {"listas", allEight, ChooseLists,
     With(allAndPeriod, {{"P_CDFILIAL", "0001,0003"},
                         {"P_TCDFILIAL", ""},
                         {"P_CDCAIXA", "0001001,0003002 "},
                         {"P_TCDCAIXA", ""},
                         {"P_IDOPERFOS", "TRO_OPE,TRA_SAL_DEV_SAL"},
                         {"P_TIDOPERFOS", ""}})},
    // A run that did not pass through the commands' checks.
    {"lista escolhida e vazia", allEight, [](ReportScreen& t) { Pick(t.screen->rbtListaPermissao); },
     With(allAndPeriod, {{"P_IDOPERFOS", ""}, {"P_TIDOPERFOS", ""}})},
    {"so o periodo inicial", {"P_DATAINI"}, [](ReportScreen&) {}, {{"P_DATAINI", start}}},
    {"quinto layout a partir de todos", allEight, [](ReportScreen& t) { t.ChooseLayout(4); }, allAndPeriod},
    {"quinto layout a partir de uma lista", allEight,
     [](ReportScreen& t) {
         // The fifth layout turns the register filter off, yet the choice made before it is still
         // passed on: "0002001" with an empty indicator.
         Pick(t.screen->rbtListaCaixa);
         stCaixa = "0002001";
         t.ChooseLayout(4);
     },
     With(allAndPeriod, {{"P_CDCAIXA", "0002001"}, {"P_TCDCAIXA", ""}})},
};

struct ParameterBinding : ReportScreen, ::testing::WithParamInterface<Binding> {};

TEST_P(ParameterBinding, FillsWhatTheCollectionDeclaresByTheScreensState) {
    const Binding& binding = GetParam();
    binding.arrange(*this);
    EnterPeriod(start, end);
    // The flag passed to the handler must come back as it went in, so both values are tried, each
    // with fresh parameters.
    for (const bool cancel : {false, true}) {
        TParams params;
        // The dates are declared as strings too, so the type check below proves that the handler
        // changes them to dates.
        for (const QString& name : binding.declared)
            params.CreateParam(ftString, name).setAsString(untouched);
        bool value = cancel;
        screen->rpddPadraoBeforeGetQueryParams(params, value);
        EXPECT_EQ(value, cancel);
        // The handler may fill parameters but neither add nor remove any.
        ASSERT_EQ(params.Count(), binding.declared.size());
        for (const QString& name : binding.declared) {
            SCOPED_TRACE(name.toStdString());
            const TParam& param = params.ParamByName(name);
            const QVariant expected = binding.expected.value(name, untouched);
            EXPECT_EQ(param.Value(), expected);
            // The expected type follows from the expected value: a QDate such as start asks for
            // ftDate, while a text, "antes" included, asks for ftString.
            EXPECT_EQ(param.DataType(), expected.typeId() == QMetaType::QDate ? ftDate : ftString);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Collections, ParameterBinding, ::testing::ValuesIn(bindings),
                         [](const ::testing::TestParamInfo<Binding>& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             // Test names allow only letters, digits and underscores, so each run
                             // of other characters becomes one underscore: "so o periodo inicial"
                             // gives so_o_periodo_inicial.
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

struct LockedBranchBinding : ReportScreen {
    void SetUp() override { Open(QStringLiteral("[installation]\none_branch=true\nbranch=0003\n")); }
};

// Nothing is picked here: the lock alone must give the branch as a list, "0003" with an empty
// indicator, and not as all.
TEST_F(LockedBranchBinding, TheBranchPairCarriesTheCurrentBranchAsTheList) {
    TParams params;
    params.CreateParam(ftString, "P_CDFILIAL");
    params.CreateParam(ftString, "P_TCDFILIAL");
    bool value = false;
    screen->rpddPadraoBeforeGetQueryParams(params, value);
    EXPECT_EQ(params.ParamByName("P_CDFILIAL").AsString(), "0003");
    EXPECT_EQ(params.ParamByName("P_TCDFILIAL").AsString(), "");
}

} // namespace
