#pragma once

#include <QFlags>

// The settings with which a query reaches the database through ADO. They are kept with the
// query as its owner declared them; the suite's connections decide how rows are fetched.

// Where the cursor lives: on the server or on the client.
enum TCursorLocation { clUseServer, clUseClient };
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
enum TMarshalOption { moMarshalAll, moMarshalModifiedOnly };

enum TExecuteOption {
    eoAsyncExecute = 0x1,
    eoAsyncFetch = 0x2,
    eoAsyncFetchNonBlocking = 0x4,
    eoExecuteNoRecords = 0x8,
};
Q_DECLARE_FLAGS(TExecuteOptions, TExecuteOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TExecuteOptions)
