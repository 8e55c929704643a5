/*
 * Holds a guarded pointer to a data set and signals when it is replaced, destroyed or enabled;
 * setting the same value again emits nothing.
 */
#include "DataSource.h"

TDataSource::TDataSource(QObject* owner)
    : QObject(owner) {}

void TDataSource::setDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_)
        return;
    disconnect(destroyedConnection_);
    dataSet_ = dataSet;
    // The guarded pointer is already null when destroyed is emitted, so listeners then read no
    // data set.
    if (dataSet)
        destroyedConnection_ = connect(dataSet, &QObject::destroyed, this, &TDataSource::dataSetChanged);
    emit dataSetChanged();
}

void TDataSource::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    emit enabledChanged(enabled);
}

TDataSetState TDataSource::State() const {
    return dataSet_ && enabled_ ? dataSet_->State() : dsInactive;
}
