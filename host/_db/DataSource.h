#pragma once

#include "DataSet.h"

#include <QObject>
#include <QPointer>

// The link through which controls and lookups reach a data set. It lets go of a data set that
// is destroyed and says so like any other change of data set.
class TDataSource : public QObject {
    Q_OBJECT

public:
    explicit TDataSource(QObject* owner = nullptr);

    TDataSet* DataSet() const { return dataSet_; }
    void setDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The data set's state; inactive without a data set or while disabled.
    TDataSetState State() const;

signals:
    void dataSetChanged();
    void enabledChanged(bool enabled);

private:
    QPointer<TDataSet> dataSet_;
    QMetaObject::Connection destroyedConnection_;
    bool enabled_ = true;
};
