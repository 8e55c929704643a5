/*
 * Checks how a query picks its SQL text for a dialect and how its parameter list follows the texts
 * it holds. The fixture supplies the two lookup queries with their real texts, while queries with
 * short made-up texts cover the fallback and the switched-off parameter check. No test opens a
 * query: they look at the stored lines, the names, the types and the values.
 */
#include "GerTestSupport.h"
#include "TADOIBQueryLookups.h"
#include "TestSupport.h"
#include "_rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the list and any repeated name, so the comparisons below also fail on a wrong
// order or a duplicate.
QStringList ParamNames(const TADOIBQuery& query) {
    QStringList names;
    for (int i = 0; i < query.Params().Count(); ++i)
        names << query.Params()[i].Name();
    return names;
}

class MrvADOIBQueryText : public ::testing::Test {
protected:
    // Declared before the lookups, whose constructor takes a reference to it and reads its
    // connections.
    TdtmDBGeral dataModule;
    TLookupQueries lookups{dataModule};
};

TEST_F(MrvADOIBQueryText, EachDialectRunsItsOwnTextKeptLineByLine) {
    const TADOIBQuery& qryCaixa = lookups.qryCaixa;
    const struct {
        TSqlDialect dialect;
        // A reference, not a copy, because the test compares addresses: TextFor has to hand back
        // the very list that was stored.
        const QStringList& text;
        qsizetype lines;
        QString keyLine;
    } cases[] = {
        {TSqlDialect::Default, qryCaixa.SQL(), 13, "  C.CDFILIAL||C.CDCAIXA AS CAIXA"},
        {TSqlDialect::Oracle, qryCaixa.SQL_ORACLE(), 14, "  C.CDFILIAL||C.CDCAIXA AS CAIXA"},
        {TSqlDialect::MSSQL, qryCaixa.SQL_MSSQL(), 13, "  C.CDFILIAL + C.CDCAIXA AS CAIXA"},
        {TSqlDialect::InterBase, qryCaixa.SQL_IB(), 16, "  C.CDFILIAL||C.CDCAIXA AS CAIXA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dialect));
        const QStringList& chosen = qryCaixa.TextFor(c.dialect);
        EXPECT_EQ(&chosen, &c.text);
        // Asserted, not just expected, because the fixed indexes below would run past the end of a
        // shorter list.
        ASSERT_EQ(chosen.size(), c.lines);
        EXPECT_EQ(chosen[2], c.keyLine);
        // The InterBase text has this line one place further down, so the comparison adds 1 and
        // looks at index 10 instead of 9.
        EXPECT_EQ(chosen[9 + (c.dialect == TSqlDialect::InterBase)], "   C.CDFILIAL, C.CDCAIXA");
        // The closing line with a single space is part of the stored text and must not be trimmed.
        EXPECT_EQ(chosen.last(), " ");
    }
    EXPECT_EQ(lookups.qryFilial.TextFor(TSqlDialect::Default).join("\n"),
              "SELECT\n  CDFILIAL, NMFILIAL\nFROM\n  FILIAL\nWHERE\n"
              "  ((INSTR(:P_CDFILIAL, CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T'))\nORDER BY\n  CDFILIAL\n\n ");
}

TEST_F(MrvADOIBQueryText, ADialectWithoutTextRunsTheDefaultText) {
    TADOIBQuery query;
    query.setSQL({"SELECT 1"});
    // Three lines that hold nothing but spaces count as no text, so this dialect falls back to the
    // default just like Oracle, which is not set at all.
    query.setSQL_MSSQL({"", " ", "  "});
    query.setSQL_IB({"SELECT 2"});
    const struct {
        TSqlDialect dialect;
        QStringList expected;
    } cases[] = {
        {TSqlDialect::Default, {"SELECT 1"}},
        {TSqlDialect::Oracle, {"SELECT 1"}},
        {TSqlDialect::MSSQL, {"SELECT 1"}},
        {TSqlDialect::InterBase, {"SELECT 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query.TextFor(c.dialect), c.expected) << static_cast<int>(c.dialect);
}

TEST_F(MrvADOIBQueryText, ParametersAreTakenFromEveryText) {
    EXPECT_EQ(ParamNames(lookups.qryFilial), (QStringList{"P_CDFILIAL", "P_TCDFILIAL"}));
    // A name used by several texts appears once in the list.
    EXPECT_EQ(ParamNames(lookups.qryCaixa), (QStringList{"P_CDFILIAL", "P_CDLOJA", "P_TCDFILIAL"}));

    TADOIBQuery& qryCaixa = lookups.qryCaixa;
    // Set under a lower-case name and read back below in upper case, so the lookup must ignore
    // case.
    qryCaixa.ParamByName("p_cdfilial").setAsString("0001,0003");
    TParam* kept = &qryCaixa.ParamByName("P_CDFILIAL");
    qryCaixa.setSQL_ORACLE(qryCaixa.SQL());
    // Comparing addresses shows that the parameter object survived; an equal value in a rebuilt
    // one would not be enough.
    EXPECT_EQ(&qryCaixa.ParamByName("P_CDFILIAL"), kept) << "the same names keep the same parameters";

    // P_CDLOJA goes with the replaced InterBase text and P_NOVO arrives. P_TCDFILIAL is missing
    // from the new text but stays, because other texts still use it.
    qryCaixa.setSQL_IB({"SELECT :P_CDFILIAL, :P_NOVO FROM CAIXA"});
    EXPECT_EQ(ParamNames(qryCaixa), (QStringList{"P_CDFILIAL", "P_NOVO", "P_TCDFILIAL"}));
    EXPECT_EQ(qryCaixa.ParamByName("P_CDFILIAL").AsString(), "0001,0003");
    EXPECT_TRUE(qryCaixa.ParamByName("P_NOVO").IsNull());

    // A name that was dropped must raise an error that mentions it, not return an empty parameter.
    const QString failure = FailureOf([&] { qryCaixa.ParamByName("P_CDLOJA"); });
    EXPECT_TRUE(failure.contains("P_CDLOJA")) << failure;
}

// The parameters that the texts declare are text parameters from the start, not of a type
// that only the first value decides; one that a later text adds is one too, and a value keeps
// the type.
TEST_F(MrvADOIBQueryText, DeclaredParametersAreTextParametersBeforeAnyValue) {
    TADOIBQuery& qryCaixa = lookups.qryCaixa;
    for (const TADOIBQuery* query : {&lookups.qryFilial, &lookups.qryCaixa})
        for (int i = 0; i < query->Params().Count(); ++i) {
            const TParam& param = query->Params()[i];
            EXPECT_EQ(param.DataType(), ftString) << param.Name().toStdString();
            EXPECT_TRUE(param.IsNull()) << param.Name().toStdString();
        }
    qryCaixa.ParamByName("P_TCDFILIAL").setAsString("T");
    // P_NOVO is new here and has never had a value, while P_TCDFILIAL was given one just before,
    // so both ways to a text type are covered.
    qryCaixa.setSQL_IB({"SELECT :P_CDFILIAL, :P_NOVO, :P_TCDFILIAL FROM CAIXA"});
    EXPECT_EQ(qryCaixa.ParamByName("P_NOVO").DataType(), ftString);
    EXPECT_EQ(qryCaixa.ParamByName("P_TCDFILIAL").DataType(), ftString);
    EXPECT_EQ(qryCaixa.ParamByName("P_TCDFILIAL").AsString(), "T");
}

TEST_F(MrvADOIBQueryText, WithoutParamCheckTheDeclaredParametersStay) {
    TADOIBQuery query;
    query.setParamCheck(false);
    query.Params().CreateParam(ftString, "P_DECLARADO");
    query.setSQL({"SELECT :P_DO_TEXTO"});
    EXPECT_EQ(ParamNames(query), QStringList{"P_DECLARADO"});
    // Turning the check on is enough to read the text set earlier: the parameter declared by hand
    // is replaced without another setSQL.
    query.setParamCheck(true);
    EXPECT_EQ(ParamNames(query), QStringList{"P_DO_TEXTO"});
}

} // namespace
