// The 46 access-controlled operations and the operation lookup.
#include "screen/TfrmLogCtrlAces.h"

#include "_db/ClientDataSet.h"
#include "_db/DataSource.h"
#include "_db/IntegerField.h"
#include "_db/StringField.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TMessages.h"

#include "lookups/OperationCodes.h"
#include "module/Cli_acl47100.h"

namespace {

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
