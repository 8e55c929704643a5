// The 46 access-controlled operations and the operation lookup.
#include "screen/TfrmLogCtrlAces.h"

#include "_db/ClientDataSet.h"
#include "_db/DataSource.h"
#include "_db/IntegerField.h"
#include "_db/StringField.h"
#include "_mrv/Pesqlista.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"

#include "lookups/OperationCodes.h"
#include "module/Cli_acl47100.h"

namespace {

QString operationKey(int index) {
    return QStringLiteral("MSG") + QString::number(index);
}

// The code that belongs to a description: every entry is compared, asked afresh, and the last
// equal one wins; the empty text when none is equal.
QString codeOfDescription(const TMessages& catalogue, const QString& description) {
    // Equal descriptions share a code: if MSG3 and MSG7 had the same text, both would get
    // operationCodes[6], "CON_SAL". The array counts from 0 and the keys from 1, hence k - 1.
    QString code;
    for (int k = 1; k <= 46; ++k)
        if (description == catalogue.Msg(operationKey(k)))
            code = QString::fromLatin1(operationCodes[k - 1]);
    return code;
}

} // namespace

// Lays out the in-memory table behind the operation lookup. It only defines fields, index and data
// source; the rows are made on each click of the lookup button, so this must run before the first
// click.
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
    // Hidden from the list, yet it is the key column that the lookup is opened with.
    cdsCtrlAcesIDCTRLACES->setVisible(false);
    cdsCtrlAcesDSCTRLACES = new TStringField(cdsCtrlAces, QStringLiteral("DSCTRLACES"), 100);
    cdsCtrlAcesDSCTRLACES->setObjectName(QStringLiteral("cdsCtrlAcesDSCTRLACES"));
    cdsCtrlAcesDSCTRLACES->setDisplayLabel(QStringLiteral("Descrição"));
    cdsCtrlAces->setStoreDefs(true);
    // Keeps the rows in catalogue order wherever Insert places them. The field is an integer, so
    // 10 sorts after 9 and not after 1.
    cdsCtrlAces->AddIndex(QStringLiteral("cdsCtrlAcesIndex"), QStringLiteral("INDEX"));
    cdsCtrlAces->setIndexName(QStringLiteral("cdsCtrlAcesIndex"));

    dtsCtrlAces = new TDataSource(this);
    dtsCtrlAces->setObjectName(QStringLiteral("dtsCtrlAces"));
    dtsCtrlAces->setDataSet(cdsCtrlAces);
}

// Rebuilds the table from the catalogue and opens the lookup on it. The message catalogue must be
// loaded by then, since both descriptions and codes depend on its texts.
void TfrmLogCtrlAces::btnPermissaoClick(QObject*) {
    // Starting from a new, empty dataset keeps a second click from adding the 46 rows again.
    cdsCtrlAces->Close();
    cdsCtrlAces->CreateDataSet();
    for (int i = 1; i <= 46; ++i) {
        cdsCtrlAces->Insert();
        cdsCtrlAcesDSCTRLACES->setAsString(msgPadrao->Msg(operationKey(i)));
        cdsCtrlAcesINDEX->setAsString(QString::number(i));
        // The description is read back from the field, so the comparison uses the text as the
        // field holds it. When nothing equals it, the row is still posted, without a code.
        const QString code = codeOfDescription(*msgPadrao, cdsCtrlAcesDSCTRLACES->AsString());
        if (!code.isEmpty())
            cdsCtrlAcesIDCTRLACES->setAsString(code);
        cdsCtrlAces->Post();
    }
    Pesqlista::PesquisaLista(dtsCtrlAces, QStringLiteral("IDCTRLACES"),
                             msgPadrao->Msg(QStringLiteral("FUNCAO")), false, Cli_acl47100::stPermissao);
}

// Needs the catalogue loaded and rpddPadrao created. The descriptions are handed over as they are
// now, so a catalogue loaded later calls for another run.
void TfrmLogCtrlAces::DefineReportLookups() {
    // The layouts print each operation's description beside its code as the operation lookup
    // lists it, taken from the catalogue by the same mapping: the layouts carry none of their own.
    QHash<QString, QString> descriptions;
    // The table is keyed by code. Where entries share a description they also share the last one's
    // code, so they fall together into a single pair.
    for (int i = 1; i <= 46; ++i) {
        const QString description = msgPadrao->Msg(operationKey(i));
        const QString code = codeOfDescription(*msgPadrao, description);
        if (!code.isEmpty())
            descriptions.insert(code, description);
    }
    rpddPadrao->SetLookupValues(QStringLiteral("DSCTRLACES"), descriptions);
}
