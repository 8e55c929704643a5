/*
 * Sets up a branch query and a cash-register query in a single constructor, ready for tests to
 * read their texts, parameters and fields. Both get the same connection and cursor settings, then
 * their own SQL text for each dialect, and last their string fields. The object names have to be
 * set first, because the names of the fields are built from them.
 */
#pragma once

#include "_ger/DBGeral.h"
#include "_mrv/TADOIBQuery.h"
#include "_mrv/TADOIBStringField.h"
#include "lookups/LookupSql.h"

// The branch and cash-register lookup queries of the access-control log screen, with the
// settings, texts, data sources and fields the screen stores for them.

inline void StoreLookupSettings(TADOIBQuery& query, TdtmDBGeral& dataModule, TDataSource& dataSource) {
    query.setADOConnection(dataModule.adcGeral);
    query.setDataBase(dataModule.dtbGeral);
    query.setTransaction(dataModule.ibtGeral);
    query.setADOCursorLocation(clUseClient);
    query.setADOCursorType(ctKeyset);
    query.setADOLockType(ltReadOnly);
    query.setADOCacheSize(1);
    query.setADOMaxRecords(0);
    query.setADOMarshalOptions(moMarshalAll);
    query.setADOPrepared(false);
    query.setADOEnableBCD(false);
    query.setADOExecuteOptions({});
    query.setADOFiltered(false);
    query.setParamCheck(true);
    query.setCachedUpdates(false);
    query.setObjectView(false);
    query.setAutoCalcFields(true);
    query.setDataSource(&dataSource);
    // The link is made in both directions: the query is given the data source, and the data source
    // is given the query's inner data set. Each query therefore needs a data source of its own.
    dataSource.setDataSet(query.Query());
}

// The object name is the query's name followed by the column, so qryFilial and CDFILIAL give
// qryFilialCDFILIAL. The field is created on the query's inner data set, not on the wrapper.
inline TADOIBStringField* DeclareStringField(TADOIBQuery& query, const QString& column, const QString& label,
                                             int size) {
    auto* field = new TADOIBStringField(query.Query(), column, size);
    field->setObjectName(query.objectName() + column);
    field->setDisplayLabel(label);
    return field;
}

struct TLookupQueries {
    explicit TLookupQueries(TdtmDBGeral& dataModule) {
        qryFilial.setObjectName("qryFilial");
        qryCaixa.setObjectName("qryCaixa");
        StoreLookupSettings(qryFilial, dataModule, dtsFilial);
        StoreLookupSettings(qryCaixa, dataModule, dtsCaixa);

        qryFilial.setSQL(LookupSql::qryFilialSQL);
        qryFilial.setSQL_ORACLE(LookupSql::qryFilialSQL_ORACLE);
        qryFilial.setSQL_MSSQL(LookupSql::qryFilialSQL_MSSQL);
        qryFilial.setSQL_IB(LookupSql::qryFilialSQL_IB);

        qryCaixa.setSQL(LookupSql::qryCaixaSQL);
        qryCaixa.setSQL_ORACLE(LookupSql::qryCaixaSQL_ORACLE);
        qryCaixa.setSQL_MSSQL(LookupSql::qryCaixaSQL_MSSQL);
        qryCaixa.setSQL_IB(LookupSql::qryCaixaSQL_IB);

        qryFilialCDFILIAL = DeclareStringField(qryFilial, "CDFILIAL", "Código", 4);
        qryFilialNMFILIAL = DeclareStringField(qryFilial, "NMFILIAL", "Nome", 30);

        qryCaixaCDFILIAL = DeclareStringField(qryCaixa, "CDFILIAL", "Filial", 4);
        qryCaixaCDFILIAL->setDisplayWidth(6);
        qryCaixaCDCAIXA = DeclareStringField(qryCaixa, "CDCAIXA", "Código", 3);
        qryCaixaNMCAIXA = DeclareStringField(qryCaixa, "NMCAIXA", "Nome", 30);
        // Size 7 is the 4 characters of CDFILIAL plus the 3 of CDCAIXA, which the SQL joins into
        // this column.
        qryCaixaCAIXA = DeclareStringField(qryCaixa, "CAIXA", QString(), 7);
        qryCaixaCAIXA->setVisible(false);
        qryCaixaCAIXA->setReadOnly(true);
    }

    // Members are destroyed in reverse order, so the data sources, declared first, outlive the
    // queries that were given their addresses.
    TDataSource dtsFilial;
    TDataSource dtsCaixa;
    TADOIBQuery qryFilial;
    TADOIBQuery qryCaixa;
    TADOIBStringField* qryFilialCDFILIAL;
    TADOIBStringField* qryFilialNMFILIAL;
    TADOIBStringField* qryCaixaCDFILIAL;
    TADOIBStringField* qryCaixaCDCAIXA;
    TADOIBStringField* qryCaixaNMCAIXA;
    TADOIBStringField* qryCaixaCAIXA;
};
