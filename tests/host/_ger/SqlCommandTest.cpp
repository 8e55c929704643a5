/*
 * Runs SQL through SqlCommand on the demonstration database and checks how parameters are bound
 * and refusals raised. The fixture's data module provides the connection without being passed, so
 * closing it is enough to make the next query fail.
 */
#include "GerTestSupport.h"

#include "_ger/DBGeral.h"
#include "_ger/SqlCommand.h"

namespace {

using GerSqlCommand = GerDemoConnectionTest;

TEST_F(GerSqlCommand, BindsEveryParameterByNameWhereverItStands) {
    EXPECT_EQ(SqlCommand::Dialect(), TSqlDialect::Default);
    TParams params;
    params.CreateParam(ftString, "p_cdfilial").setAsString("0002");
    params.CreateParam(ftString, "P_TCDFILIAL").setAsString("");
    // P_NUNCA is never created and must bind as null; p_cdfilial is matched without regard to
    // case.
    QSqlQuery query = SqlCommand::Open("SELECT CDFILIAL FROM FILIAL\n"
                                       "WHERE ((INSTR(:P_CDFILIAL, CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T'))\n"
                                       "  AND (:P_NUNCA IS NULL) AND CDFILIAL = :P_CDFILIAL",
                                       params);
    QStringList codes;
    while (query.next())
        codes << query.value(0).toString();
    // next() is false at the end and on an error alike.
    SqlCommand::CheckFetched(query.lastError());
    EXPECT_EQ(codes, QStringList{"0002"});
}

TEST_F(GerSqlCommand, RefusedQueryRaisesTheEnginesReason) {
    TParams params;
    ExpectContainsAll(FailureOf([&] { SqlCommand::Open("SELECT NADA FROM TABELA_QUE_NAO_EXISTE", params); }),
                      {"TABELA_QUE_NAO_EXISTE"});
    dataModule.Close();
    EXPECT_EQ(FailureOf([&] { SqlCommand::Open("SELECT 1", params); }),
              "Não há conexão com o banco de dados.");
}

} // namespace
