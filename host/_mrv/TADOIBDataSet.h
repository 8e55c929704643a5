#pragma once

#include "_db/DataSet.h"

class TADOIBQuery;

// The rows of a dual-engine query. Opening runs the text that the query chooses for the
// connected engine, with the query's parameters, and takes every row at once.
class TADOIBDataSet : public TDataSet {
    Q_OBJECT

public:
    explicit TADOIBDataSet(TADOIBQuery* query);

    TADOIBQuery* OwnerQuery() const { return query_; }

protected:
    void DoOpen() override;

private:
    TADOIBQuery* query_;
};
