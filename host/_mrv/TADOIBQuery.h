#pragma once

#include "TADOIBDataSet.h"
#include "TADOIBSettings.h"
#include "_db/DataSource.h"
#include "_db/Params.h"
#include "_ger/ADOConnection.h"
#include "_ger/IBDatabase.h"
#include "_ger/IBTransaction.h"
#include "_ger/SqlCommand.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>

// A query that carries its text in each of the suite's SQL dialects and runs the one of the
// engine that the shared data module is connected to, through ADO or directly on InterBase.
// Its rows are in its data set, Query(); fields declared there before opening keep their
// settings, and a result without declared fields gets one field per column.
//
// Each text is kept line by line as given and its lines are joined with line breaks when it
// runs. With ParamCheck the parameter collection follows the texts: every name that any of
// them holds, once, each in its place after the name it follows in its text, as a text
// parameter; a parameter that stays keeps its value and type. A parameter left without a
// value goes to the engine as a null.
class TADOIBQuery : public QObject {
    Q_OBJECT

public:
    explicit TADOIBQuery(QObject* owner = nullptr);
    ~TADOIBQuery() override;

    // The default text, and the texts of Oracle, SQL Server and InterBase. Changing a text
    // closes the query.
    const QStringList& SQL() const { return Text(TSqlDialect::Default); }
    void setSQL(const QStringList& lines) { SetText(TSqlDialect::Default, lines); }
    const QStringList& SQL_ORACLE() const { return Text(TSqlDialect::Oracle); }
    void setSQL_ORACLE(const QStringList& lines) { SetText(TSqlDialect::Oracle, lines); }
    const QStringList& SQL_MSSQL() const { return Text(TSqlDialect::MSSQL); }
    void setSQL_MSSQL(const QStringList& lines) { SetText(TSqlDialect::MSSQL, lines); }
    const QStringList& SQL_IB() const { return Text(TSqlDialect::InterBase); }
    void setSQL_IB(const QStringList& lines) { SetText(TSqlDialect::InterBase, lines); }

    const QStringList& Text(TSqlDialect dialect) const;
    void SetText(TSqlDialect dialect, const QStringList& lines);
    // The text that runs in a dialect: its own, or the default text when its own holds
    // nothing but blanks.
    const QStringList& TextFor(TSqlDialect dialect) const;
    // The text of the connected engine's dialect, its lines joined. Raises when the data
    // module is not connected.
    QString CommandText() const;

    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }
    // Raises an Exception naming the parameter when the query has none by that name.
    TParam& ParamByName(const QString& name) const { return params_.ParamByName(name); }

    TADOIBDataSet* Query() const { return query_; }

    // Runs the text of the connected engine and takes every row; opening an open query runs
    // it again. A failure raises the engine's reason and leaves the query closed and empty.
    void Open();
    void Close();
    bool Active() const { return query_->Active(); }
    void setActive(bool active);
    // True when the open query returned no row.
    bool IsEmpty() const { return query_->IsEmpty(); }

    TADOConnection* ADOConnection() const { return adoConnection_; }
    void setADOConnection(TADOConnection* connection) { adoConnection_ = connection; }
    TIBDatabase* DataBase() const { return dataBase_; }
    void setDataBase(TIBDatabase* dataBase) { dataBase_ = dataBase; }
    TIBTransaction* Transaction() const { return transaction_; }
    void setTransaction(TIBTransaction* transaction) { transaction_ = transaction; }
    // The data source that presents this query to the screen; kept for its owner.
    TDataSource* DataSource() const { return dataSource_; }
    void setDataSource(TDataSource* dataSource) { dataSource_ = dataSource; }

    TCursorLocation ADOCursorLocation() const { return cursorLocation_; }
    void setADOCursorLocation(TCursorLocation location) { cursorLocation_ = location; }
    TCursorType ADOCursorType() const { return cursorType_; }
    void setADOCursorType(TCursorType type) { cursorType_ = type; }
    TADOLockType ADOLockType() const { return lockType_; }
    void setADOLockType(TADOLockType lockType) { lockType_ = lockType; }
    int ADOCacheSize() const { return cacheSize_; }
    void setADOCacheSize(int size) { cacheSize_ = size; }
    // 0 for no limit.
    int ADOMaxRecords() const { return maxRecords_; }
    void setADOMaxRecords(int count) { maxRecords_ = count; }
    TMarshalOption ADOMarshalOptions() const { return marshalOptions_; }
    void setADOMarshalOptions(TMarshalOption options) { marshalOptions_ = options; }
    bool ADOPrepared() const { return prepared_; }
    void setADOPrepared(bool prepared) { prepared_ = prepared; }
    bool ADOEnableBCD() const { return enableBCD_; }
    void setADOEnableBCD(bool enable) { enableBCD_ = enable; }
    TExecuteOptions ADOExecuteOptions() const { return executeOptions_; }
    void setADOExecuteOptions(TExecuteOptions options) { executeOptions_ = options; }
    bool ADOFiltered() const { return filtered_; }
    void setADOFiltered(bool filtered) { filtered_ = filtered; }

    // Turning it on takes the parameters from the texts at once.
    bool ParamCheck() const { return paramCheck_; }
    void setParamCheck(bool paramCheck);
    bool CachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool cachedUpdates) { cachedUpdates_ = cachedUpdates; }
    bool ObjectView() const { return objectView_; }
    void setObjectView(bool objectView) { objectView_ = objectView; }
    bool AutoCalcFields() const { return autoCalcFields_; }
    void setAutoCalcFields(bool autoCalcFields) { autoCalcFields_ = autoCalcFields; }

private:
    void TakeParamsFromTexts();

    std::array<QStringList, 4> texts_;
    TParams params_;
    TADOIBDataSet* query_;

    QPointer<TADOConnection> adoConnection_;
    QPointer<TIBDatabase> dataBase_;
    QPointer<TIBTransaction> transaction_;
    QPointer<TDataSource> dataSource_;

    TCursorLocation cursorLocation_ = clUseClient;
    TCursorType cursorType_ = ctKeyset;
    TADOLockType lockType_ = ltOptimistic;
    int cacheSize_ = 1;
    int maxRecords_ = 0;
    TMarshalOption marshalOptions_ = moMarshalAll;
    bool prepared_ = false;
    bool enableBCD_ = true;
    TExecuteOptions executeOptions_;
    bool filtered_ = false;
    bool paramCheck_ = true;
    bool cachedUpdates_ = false;
    bool objectView_ = false;
    bool autoCalcFields_ = true;
};
