// The branch and cash-register lookup queries, their data sources and fields.
#include "screen/TfrmLogCtrlAces.h"

#include "LookupSql.h"

#include "_db/DataSource.h"
#include "_ger/DBGeral.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TADOIBStringField.h"
#include "_mrv/TBtnPesquisa.h"

namespace {

// Builds a read-only lookup query and ties it to its data source in both directions. The data
// source must already exist, as it is dereferenced here; the SQL and the fields are left to the
// caller.
TADOIBQuery* storedLookupQuery(QObject* owner, const QString& name, TDataSource* dataSource) {
    auto* query = new TADOIBQuery(owner);
    query->setObjectName(name);
    // Without the shared data module the query is still built, but gets no connection, database or
    // transaction from here.
    if (dtmDBGeral) {
        query->setADOConnection(dtmDBGeral->adcGeral);
        query->setDataBase(dtmDBGeral->dtbGeral);
        query->setTransaction(dtmDBGeral->ibtGeral);
    }
    query->setADOCursorLocation(clUseClient);
    query->setADOCursorType(ctKeyset);
    query->setADOLockType(ltReadOnly);
    query->setADOCacheSize(1);
    // Zero sets no limit on the number of rows, as in ADO.
    query->setADOMaxRecords(0);
    query->setADOMarshalOptions(moMarshalAll);
    query->setADOPrepared(false);
    query->setADOEnableBCD(false);
    query->setADOExecuteOptions({});
    query->setADOFiltered(false);
    query->setParamCheck(true);
    query->setCachedUpdates(false);
    query->setObjectView(false);
    query->setAutoCalcFields(true);
    query->setDataSource(dataSource);
    dataSource->setDataSet(query->Query());
    return query;
}

// Adds a string field to the query's dataset. The object name is the query's name followed by the
// column, as in qryFilialCDFILIAL, so the query must be named first. An empty label leaves the
// field's display label unset.
TADOIBStringField* declaredField(TADOIBQuery* query, const QString& column, const QString& label, int size) {
    auto* field = new TADOIBStringField(query->Query(), column, size);
    field->setObjectName(query->objectName() + column);
    if (!label.isEmpty())
        field->setDisplayLabel(label);
    return field;
}

} // namespace

// Creates the data sources first, then the queries with their fields, and last links the buttons.
// The buttons are used but not created here, so they must exist before this runs.
void TfrmLogCtrlAces::DefineLookupQueries() {
    dtsFilial = new TDataSource(this);
    dtsFilial->setObjectName(QStringLiteral("dtsFilial"));
    dtsCaixa = new TDataSource(this);
    dtsCaixa->setObjectName(QStringLiteral("dtsCaixa"));

    qryFilial = storedLookupQuery(this, QStringLiteral("qryFilial"), dtsFilial);
    // Whichever dialect's text is used, it has to return the columns declared as fields below; a
    // column renamed in one text must be renamed in all of them and in the field.
    qryFilial->setSQL(LookupSql::qryFilialSQL);
    qryFilial->setSQL_ORACLE(LookupSql::qryFilialSQL_ORACLE);
    qryFilial->setSQL_MSSQL(LookupSql::qryFilialSQL_MSSQL);
    qryFilial->setSQL_IB(LookupSql::qryFilialSQL_IB);
    qryFilialCDFILIAL = declaredField(qryFilial, QStringLiteral("CDFILIAL"), QStringLiteral("Código"), 4);
    qryFilialNMFILIAL = declaredField(qryFilial, QStringLiteral("NMFILIAL"), QStringLiteral("Nome"), 30);

    qryCaixa = storedLookupQuery(this, QStringLiteral("qryCaixa"), dtsCaixa);
    qryCaixa->setSQL(LookupSql::qryCaixaSQL);
    qryCaixa->setSQL_ORACLE(LookupSql::qryCaixaSQL_ORACLE);
    qryCaixa->setSQL_MSSQL(LookupSql::qryCaixaSQL_MSSQL);
    qryCaixa->setSQL_IB(LookupSql::qryCaixaSQL_IB);
    // Labelled as the branch here, because "Código" is the register's own code in this list.
    qryCaixaCDFILIAL = declaredField(qryCaixa, QStringLiteral("CDFILIAL"), QStringLiteral("Filial"), 4);
    qryCaixaCDFILIAL->setDisplayWidth(6);
    qryCaixaCDCAIXA = declaredField(qryCaixa, QStringLiteral("CDCAIXA"), QStringLiteral("Código"), 3);
    qryCaixaNMCAIXA = declaredField(qryCaixa, QStringLiteral("NMCAIXA"), QStringLiteral("Nome"), 30);
    // The branch code and the register code joined, hence the size of 4 + 3 = 7. It is hidden
    // because the list shows both parts already, but it must stay declared: the register lookup
    // uses it as its key.
    qryCaixaCAIXA = declaredField(qryCaixa, QStringLiteral("CAIXA"), QString(), 7);
    qryCaixaCAIXA->setVisible(false);
    qryCaixaCAIXA->setReadOnly(true);

    btnFilial->SetDataSource(dtsFilial);
    btnCaixa->SetDataSource(dtsCaixa);
    btnPermissao->SetDataSource(dtsFilial);
}
