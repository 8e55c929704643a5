#pragma once

// The operation code of each catalogue entry "MSG<k>", k = 1 to 46: the codes the point of sale
// logs and the report receives. The operation lookup and the demonstration log both take them
// from here.
inline constexpr const char* operationCodes[46] = {
    "TRO_OPE",         "DEV_ITE", "CAN_CUP", "CAN_ULT", "CAN_GEN", "CAN_MES", "CON_SAL", "CUP_DES",
    "PRO_COM",         "CON_PRE", "REL_FIS", "ADM_TEF", "SAN_CXA", "SUP_CXA", "LEI_X",   "RED_Z",
    "ABR_GAV",         "OBS_PED", "FEC_CXA", "BLO_CXA", "LIB_MES", "RET_CON", "RET_COV", "RET_TAX",
    "AGR_MES",         "CAN_AGR", "TRA_MES", "TRA_PRO", "REL_PRO", "PES_PRO", "IMP_TAB", "POS_MES",
    "RES_MES",         "ALT_PES", "PAR_CNT", "ABE_CXA", "MUL_PRO", "TRO_MER", "CUP_ACR", "TRA_SAL_DEV_SAL",
    "BLO_PRO_DBQ_PRO", "REI_VEN", "BLO_DIS", "MEN_PRO", "SEL_CLI", "DES_GEN"};
