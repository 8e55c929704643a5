/*
 * Exercises a parameter list in two roles: as a store of named, typed values and as a scanner that
 * pulls `:NAME` markers out of SQL text. Each test builds its own list, so no state passes between
 * them. ParseSQL returns the names it finds and may rebuild the list from them, while ToPositional
 * rewrites the text with `?` marks and returns the names in the order a driver has to bind them.
 */
#include "_db/Params.h"
#include "DbTestSupport.h"

#include <gtest/gtest.h>

TEST(DbParams, FindsParametersByNameIgnoringCase) {
    TParams params;
    params.CreateParam(ftString, "P_CDFILIAL");
    TParam& flag = params.CreateParam(ftString, "P_TCDFILIAL");

    EXPECT_EQ(params.FindParam("p_tcdfilial"), &flag);
    EXPECT_EQ(&params.ParamByName("P_TcdFilial"), &flag);
    EXPECT_EQ(params.FindParam("P_CDCAIXA"), nullptr);
    // An unknown name gives nullptr from FindParam but an exception from ParamByName, so callers
    // choose between testing and failing.
    EXPECT_EQ(MessageOf([&] { params.ParamByName("P_CDCAIXA"); }), "Parâmetro 'P_CDCAIXA' não encontrado.");
    EXPECT_EQ(params.Count(), 2);
    EXPECT_EQ(params[0].Name(), "P_CDFILIAL");
}

TEST(DbParams, SettersTypeTheParameterAndKeepTheEmptyTextAText) {
    TParams params;
    TParam& list = params.CreateParam(ftUnknown, "P_CDFILIAL");
    // The reference `list` is still used after this second CreateParam, so adding a parameter must
    // not move those already held.
    TParam& start = params.CreateParam(ftUnknown, "P_DATAINI");
    EXPECT_TRUE(list.IsNull());
    EXPECT_FALSE(list.Bound());

    list.setAsString("");
    start.setAsDate(QDate(2024, 2, 29));

    EXPECT_EQ(list.DataType(), ftString);
    EXPECT_TRUE(list.Bound());
    EXPECT_FALSE(list.IsNull());
    EXPECT_EQ(list.Value().typeId(), QMetaType::QString);
    // A null QString is what the SQL drivers send as NULL.
    EXPECT_FALSE(list.Value().toString().isNull());
    EXPECT_EQ(start.DataType(), ftDate);
    EXPECT_EQ(start.Value().typeId(), QMetaType::QDate);
    EXPECT_EQ(start.AsDate(), QDate(2024, 2, 29));
    EXPECT_EQ(start.AsString(), "29/02/2024");

    list.setAsString("T");
    list.Clear();
    EXPECT_TRUE(list.IsNull());
    EXPECT_EQ(list.DataType(), ftString);
}

TEST(DbParams, ParseSqlFindsEachNameOnceOutsideLiteralsAndComments) {
    const QString sql = "SELECT C.CDFILIAL||':LITERAL' AS \"COL:IDENT\", C.QT::int\n"
                        "FROM CAIXA C, PARAM(:P_CDLOJA) P1 -- :P_LINHA\n"
                        "WHERE ((INSTR(:P_CDFILIAL, C.CDFILIAL) <> 0) OR (:p_tcdfilial = 'T')) /* :P_BLOCO\n"
                        ":P_BLOCO2 */ AND :P_TCDFILIAL = 'it''s :P_ASPAS' AND :P_CDFILIAL <> :P_AÇÃO_2";
    // Names keep their first spelling: `:p_tcdfilial` comes before `:P_TCDFILIAL`, so the
    // lower-case form stands for both. The `::int` cast, the quoted texts and both comment styles
    // add nothing.
    const QStringList expected = {"P_CDLOJA", "P_CDFILIAL", "p_tcdfilial", "P_AÇÃO_2"};
    TParams params;
    params.CreateParam(ftString, "P_ANTIGO").setAsString("x");

    // With false the names are only reported, and P_ANTIGO stays; with true below, the list is
    // rebuilt and P_ANTIGO is dropped.
    EXPECT_EQ(params.ParseSQL(sql, false), expected);
    ASSERT_EQ(params.Count(), 1);

    EXPECT_EQ(params.ParseSQL(sql, true), expected);
    ASSERT_EQ(params.Count(), expected.size());
    for (int i = 0; i < params.Count(); ++i) {
        EXPECT_EQ(params[i].Name(), expected[i]);
        EXPECT_FALSE(params[i].Bound());
    }
}

TEST(DbParams, PositionalTextKeepsLiteralsAndRepeatsEachNameWhereItStands) {
    const TPositionalSql positional = TParams::ToPositional(
        "SELECT ':P_X', C.QT::int FROM F, PARAM(:P_CDFILIAL) P1\n"
        "WHERE (INSTR(P1.PARAM, CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T') OR :P_CDFILIAL = ''");
    EXPECT_EQ(positional.text, "SELECT ':P_X', C.QT::int FROM F, PARAM(?) P1\n"
                               "WHERE (INSTR(P1.PARAM, CDFILIAL) <> 0) OR (? = 'T') OR ? = ''");
    // Unlike ParseSQL, a repeated name is listed again, because three `?` marks need three bound
    // values.
    EXPECT_EQ(positional.names, QStringList({"P_CDFILIAL", "P_TCDFILIAL", "P_CDFILIAL"}));
}

TEST(DbParams, ParseSqlStopsAtAnUnterminatedLiteral) {
    TParams params;
    EXPECT_EQ(params.ParseSQL("SELECT :A, ':B", true), QStringList{"A"});
    EXPECT_EQ(params.ParseSQL("SELECT :A /* :B", true), QStringList{"A"});
}
