// The 46 access-controlled operations and the operation lookup.
#include "screen/TfrmLogCtrlAces.h"

#include "_db/ClientDataSet.h"
#include "_db/DataSource.h"
#include "_db/IntegerField.h"
#include "_db/StringField.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TMessages.h"

#include "module/Cli_acl47100.h"

namespace {

// The operation code of each catalogue entry "MSG<k>", k = 1 to 46.
const char* const operationCodes[46] = {
    "TRO_OPE",         "DEV_ITE", "CAN_CUP", "CAN_ULT", "CAN_GEN", "CAN_MES", "CON_SAL", "CUP_DES",
    "PRO_COM",         "CON_PRE", "REL_FIS", "ADM_TEF", "SAN_CXA", "SUP_CXA", "LEI_X",   "RED_Z",
    "ABR_GAV",         "OBS_PED", "FEC_CXA", "BLO_CXA", "LIB_MES", "RET_CON", "RET_COV", "RET_TAX",
    "AGR_MES",         "CAN_AGR", "TRA_MES", "TRA_PRO", "REL_PRO", "PES_PRO", "IMP_TAB", "POS_MES",
    "RES_MES",         "ALT_PES", "PAR_CNT", "ABE_CXA", "MUL_PRO", "TRO_MER", "CUP_ACR", "TRA_SAL_DEV_SAL",
    "BLO_PRO_DBQ_PRO", "REI_VEN", "BLO_DIS", "MEN_PRO", "SEL_CLI", "DES_GEN"};

QString operationKey(int index) {
    return QStringLiteral("MSG") + QString::number(index);
}

} // namespace

void TfrmLogCtrlAces::DefineOperationTable() {
    cdsCtrlAces = new TClientDataSet(this);
    cdsCtrlAces->setObjectName(QStringLiteral("cdsCtrlAces"));
    cdsCtrlAcesIDMARCADO = new TStringField(cdsCtrlAces, QStringLiteral("IDMARCADO"), 1);
    cdsCtrlAcesIDMARCADO->setObjectName(QStringLiteral("cdsCtrlAcesIDMARCADO"));
    cdsCtrlAcesINDEX = new TIntegerField(cdsCtrlAces, QStringLiteral("INDEX"));
    cdsCtrlAcesINDEX->setObjectName(QStringLiteral("cdsCtrlAcesINDEX"));
    cdsCtrlAcesINDEX->setVisible(false);
    cdsCtrlAcesIDCTRLACES = new TStringField(cdsCtrlAces, QStringLiteral("IDCTRLACES"), 15);
    cdsCtrlAcesIDCTRLACES->setObjectName(QStringLiteral("cdsCtrlAcesIDCTRLACES"));
    cdsCtrlAcesIDCTRLACES->setDisplayLabel(QStringLiteral("Permissão"));
    cdsCtrlAcesIDCTRLACES->setVisible(false);
    cdsCtrlAcesDSCTRLACES = new TStringField(cdsCtrlAces, QStringLiteral("DSCTRLACES"), 100);
    cdsCtrlAcesDSCTRLACES->setObjectName(QStringLiteral("cdsCtrlAcesDSCTRLACES"));
    cdsCtrlAcesDSCTRLACES->setDisplayLabel(QStringLiteral("Descrição"));
    cdsCtrlAces->setStoreDefs(true);
    cdsCtrlAces->AddIndex(QStringLiteral("cdsCtrlAcesIndex"), QStringLiteral("INDEX"));
    cdsCtrlAces->setIndexName(QStringLiteral("cdsCtrlAcesIndex"));

    dtsCtrlAces = new TDataSource(this);
    dtsCtrlAces->setObjectName(QStringLiteral("dtsCtrlAces"));
    dtsCtrlAces->setDataSet(cdsCtrlAces);
}

void TfrmLogCtrlAces::btnPermissaoClick(QObject*) {
    cdsCtrlAces->Close();
    cdsCtrlAces->CreateDataSet();
    for (int i = 1; i <= 46; ++i) {
        cdsCtrlAces->Insert();
        cdsCtrlAcesDSCTRLACES->setAsString(msgPadrao->Msg(operationKey(i)));
        cdsCtrlAcesINDEX->setAsString(QString::number(i));
        // The code follows from the description: every entry is compared, afresh, and the
        // last equal one wins.
        for (int k = 1; k <= 46; ++k)
            if (cdsCtrlAcesDSCTRLACES->AsString() == msgPadrao->Msg(operationKey(k)))
                cdsCtrlAcesIDCTRLACES->setAsString(QString::fromLatin1(operationCodes[k - 1]));
        cdsCtrlAces->Post();
    }
    Pesqlista::PesquisaLista(dtsCtrlAces, QStringLiteral("IDCTRLACES"),
                             msgPadrao->Msg(QStringLiteral("FUNCAO")), false, Cli_acl47100::stPermissao);
}
