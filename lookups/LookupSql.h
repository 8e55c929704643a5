/*
 * Supplies the texts that the lookup queries are loaded with: one statement for branches and one
 * for registers, each in a general version and three dialect versions. All of them share one rule:
 * a row passes when its branch code occurs inside the text P_CDFILIAL, or when P_TCDFILIAL is 'T'.
 * The versions must keep the same result columns and the same meaning, so a change to one belongs
 * in its three siblings too.
 */
#pragma once

#include <QStringList>

// The SQL texts of the screen's branch and cash-register lookups, one per dialect, line by
// line as the suite stores them: blank lines and lines of one blank belong to the texts.
namespace LookupSql {

// clang-format off
inline const QStringList qryFilialSQL = {
    "SELECT",
    "  CDFILIAL, NMFILIAL",
    "FROM",
    "  FILIAL",
    "WHERE",
    "  ((INSTR(:P_CDFILIAL, CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T'))",
    "ORDER BY",
    "  CDFILIAL",
    "",
    " ",
};

// Same statement as the general text, without the blank lines at its end.
inline const QStringList qryFilialSQL_ORACLE = {
    "SELECT",
    "  CDFILIAL, NMFILIAL",
    "FROM",
    "  FILIAL",
    "WHERE",
    "  ((INSTR(:P_CDFILIAL, CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T'))",
    "ORDER BY",
    "  CDFILIAL",
};

// CHARINDEX takes the sought text first and the searched text second, the reverse of INSTR.
inline const QStringList qryFilialSQL_MSSQL = {
    "SELECT",
    "  CDFILIAL, NMFILIAL",
    "FROM",
    "  FILIAL",
    "WHERE",
    "  ((CHARINDEX(FILIAL.CDFILIAL, :P_CDFILIAL) <> 0)  OR (:P_TCDFILIAL = 'T'))",
    "ORDER BY",
    "  CDFILIAL",
};

// The code list comes in through the row source PARAM, and the condition reads it as P1.PARAM;
// P_TCDFILIAL is still used directly.
inline const QStringList qryFilialSQL_IB = {
    "SELECT",
    "  CDFILIAL, NMFILIAL",
    "FROM",
    "  FILIAL,",
    "  PARAM(:P_CDFILIAL) P1",
    "WHERE",
    "  ((INSTR(P1.PARAM, CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T'))",
    "ORDER BY",
    "  CDFILIAL",
};

// The join keeps only registers whose branch exists in FILIAL. CAIXA puts both codes together,
// 0001 and 002 giving 0001002, so that one column identifies a register across branches.
inline const QStringList qryCaixaSQL = {
    "SELECT",
    "  C.CDFILIAL, C.CDCAIXA, C.NMCAIXA,",
    "  C.CDFILIAL||C.CDCAIXA AS CAIXA",
    "FROM",
    "  FILIAL F, CAIXA C",
    "WHERE",
    "  ((INSTR(:P_CDFILIAL, C.CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T')) AND",
    "  (C.CDFILIAL = F.CDFILIAL)",
    "ORDER BY",
    "   C.CDFILIAL, C.CDCAIXA",
    " ",
    " ",
    " ",
};

inline const QStringList qryCaixaSQL_ORACLE = {
    "SELECT",
    "  C.CDFILIAL, C.CDCAIXA, C.NMCAIXA,",
    "  C.CDFILIAL||C.CDCAIXA AS CAIXA",
    "FROM",
    "  FILIAL F, CAIXA C",
    "WHERE",
    "  ((INSTR(:P_CDFILIAL, C.CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T')) AND",
    "  (C.CDFILIAL = F.CDFILIAL)",
    "ORDER BY",
    "   C.CDFILIAL, C.CDCAIXA",
    "",
    " ",
    " ",
    " ",
};

// Strings are joined with + here, where the other dialects use ||.
inline const QStringList qryCaixaSQL_MSSQL = {
    "SELECT",
    "  C.CDFILIAL, C.CDCAIXA, C.NMCAIXA,",
    "  C.CDFILIAL + C.CDCAIXA AS CAIXA",
    "FROM",
    "  FILIAL F, CAIXA C",
    "WHERE",
    "  ((CHARINDEX(C.CDFILIAL, :P_CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T')) AND",
    "  (C.CDFILIAL = F.CDFILIAL)",
    "ORDER BY",
    "   C.CDFILIAL, C.CDCAIXA",
    "",
    " ",
    " ",
};

// P_CDFILIAL is both a parameter and the alias of a row source: with the colon it is the bound
// value, and in P_CDFILIAL.PARAM it is the alias.
inline const QStringList qryCaixaSQL_IB = {
    "SELECT",
    "  C.CDFILIAL, C.CDCAIXA, C.NMCAIXA,",
    "  C.CDFILIAL||C.CDCAIXA AS CAIXA",
    "FROM",
    "  FILIAL F, CAIXA C,",
    "  PARAM(:P_CDFILIAL) P_CDFILIAL, PARAM(:P_CDLOJA) P1",
    "WHERE",
    "  ((INSTR(P_CDFILIAL.PARAM, C.CDFILIAL) <> 0) OR (:P_TCDFILIAL = 'T')) AND",
    "  (C.CDFILIAL = F.CDFILIAL)",
    "ORDER BY",
    "   C.CDFILIAL, C.CDCAIXA",
    "",
    " ",
    " ",
    " ",
    " ",
};
// clang-format on

} // namespace LookupSql
