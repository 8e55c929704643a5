/*
 * Holds the fixed list of operations that the catalogue, the lookup and the demo log are compared
 * with. The position in the array carries meaning: operation n stands at n - 1, and tests match it
 * with table rows by that rule. A new operation therefore needs its place in the order, a larger
 * array size and new counts in the tests that expect 46.
 */
#pragma once

#include <QString>
#include <array>

// The 46 access-controlled operations in index order: the catalogue key, the description
// the catalogue gives for it and the code the report receives.
struct TOperation {
    // Starts at 1 and equals the number in the key: 40 goes with "MSG40".
    int index;
    // Plain ASCII, so decoding it as Latin-1 when the catalogue lines are built loses nothing.
    const char* key;
    // Must equal the catalogue text letter for letter, accents included. No two are alike, which
    // matters because the lookup finds a code by its description: a repeated text would give both
    // rows the code of the later one.
    QString description;
    // Unique, at most 15 characters long and free of commas, since commas separate the stored
    // codes.
    QString code;
};

inline const std::array<TOperation, 46>& Operations() {
    // Built at the first call and then shared by all callers. Too many rows do not compile, but
    // too few do: the places left over would have index 0 and a null key.
    static const std::array<TOperation, 46> operations = {{
        {1, "MSG1", "Trocar Operador", "TRO_OPE"},
        {2, "MSG2", "Devolução Item", "DEV_ITE"},
        {3, "MSG3", "Cancela Cupom", "CAN_CUP"},
        {4, "MSG4", "Cancela Último Item", "CAN_ULT"},
        {5, "MSG5", "Cancela Item Genérico", "CAN_GEN"},
        {6, "MSG6", "Cancela Mesa/Comanda", "CAN_MES"},
        {7, "MSG7", "Consulta Saldo", "CON_SAL"},
        {8, "MSG8", "Cupom com Desconto", "CUP_DES"},
        {9, "MSG9", "Produto Combinado", "PRO_COM"},
        {10, "MSG10", "Consulta Preço", "CON_PRE"},
        {11, "MSG11", "Relatórios Fiscais", "REL_FIS"},
        {12, "MSG12", "Administração TEF", "ADM_TEF"},
        {13, "MSG13", "Sangria", "SAN_CXA"},
        {14, "MSG14", "Suprimento", "SUP_CXA"},
        {15, "MSG15", "Leitura X", "LEI_X"},
        {16, "MSG16", "Redução Z", "RED_Z"},
        {17, "MSG17", "Abrir Gaveta", "ABR_GAV"},
        {18, "MSG18", "Observação do Pedido", "OBS_PED"},
        {19, "MSG19", "Fechar Caixa", "FEC_CXA"},
        {20, "MSG20", "Bloquear Caixa", "BLO_CXA"},
        {21, "MSG21", "Liberar Mesa", "LIB_MES"},
        {22, "MSG22", "Retirar Consumação", "RET_CON"},
        {23, "MSG23", "Retirar Couvert", "RET_COV"},
        {24, "MSG24", "Retirar Taxa de Serviço", "RET_TAX"},
        {25, "MSG25", "Agrupar Mesas", "AGR_MES"},
        {26, "MSG26", "Cancelar Agrupamento/Separar Mesa", "CAN_AGR"},
        {27, "MSG27", "Transferir Mesa", "TRA_MES"},
        {28, "MSG28", "Transferir Produto", "TRA_PRO"},
        {29, "MSG29", "Relatório de Produtos", "REL_PRO"},
        {30, "MSG30", "Pesquisar Produtos", "PES_PRO"},
        {31, "MSG31", "Importar Dados", "IMP_TAB"},
        {32, "MSG32", "Posição Mesa", "POS_MES"},
        {33, "MSG33", "Reservar Mesa", "RES_MES"},
        {34, "MSG34", "Alterar Nr. Pessoas", "ALT_PES"},
        {35, "MSG35", "Parcial Conta", "PAR_CNT"},
        {36, "MSG36", "Abertura de Caixa", "ABE_CXA"},
        {37, "MSG37", "Multiplicador Produto", "MUL_PRO"},
        {38, "MSG38", "Troca de Mercadoria", "TRO_MER"},
        {39, "MSG39", "Cupom com Acréscimo", "CUP_ACR"},
        {40, "MSG40", "Transferência/Devolução de Saldo (Cred. Pessoal)", "TRA_SAL_DEV_SAL"},
        {41, "MSG41", "Bloquear/Desbloquear Produto", "BLO_PRO_DBQ_PRO"},
        {42, "MSG42", "Reimpressão de Vendas NFCe/SAT", "REI_VEN"},
        {43, "MSG43", "Bloqueio de Dispositivo", "BLO_DIS"},
        {44, "MSG44", "Mensagem de Produção", "MEN_PRO"},
        {45, "MSG45", "Selecionar Cliente/Consumidor (Fechar/Receber Conta)", "SEL_CLI"},
        {46, "MSG46", "Desistência de Item", "DES_GEN"},
    }};
    return operations;
}
