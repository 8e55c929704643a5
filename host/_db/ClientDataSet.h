#pragma once

#include "DataSet.h"

#include <QString>
#include <vector>

// The in-memory table. Its structure is the fields declared on it; it keeps nothing once
// closed. With an active index the rows stay ordered by the index's field at all times:
// nulls first, equal keys in the order they came in.
class TClientDataSet : public TDataSet {
    Q_OBJECT

public:
    explicit TClientDataSet(QObject* owner = nullptr);

    // Opens the table empty; it must be closed and have fields.
    void CreateDataSet();

    bool StoreDefs() const { return storeDefs_; }
    void setStoreDefs(bool storeDefs) { storeDefs_ = storeDefs; }

    void AddIndex(const QString& name, const QString& fieldName);
    const QString& IndexName() const { return indexName_; }
    // Activates an index by name (the empty name for none) and orders the rows by it.
    void setIndexName(const QString& name);

protected:
    void DoOpen() override;
    int PostedRowPosition(int row, bool inserted) const override;

private:
    struct TIndexDef {
        QString name;
        QString fieldName;
    };

    const TIndexDef* FindIndex(const QString& name) const;
    // The active index's field; nullptr when no index is active.
    const TField* KeyField() const;
    void SortByIndex();

    std::vector<TIndexDef> indexes_;
    QString indexName_;
    bool storeDefs_ = false;
};
