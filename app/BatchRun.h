#pragma once

#include "BatchOptions.h"

// How a batch run ends, as its exit code tells it.
enum class TBatchExit {
    // The report was written.
    Written = 0,
    // The screen refused the choices, with its own message (a list without codes, a period
    // missing, invalid or reversed).
    Refused = 1,
    // The options cannot be run: an unknown report, layout, code or file type, a missing
    // --saida, a branch under the branch lock.
    BadOptions = 2,
    // The run failed on the way: the settings, the database, a package, the query or the file.
    Failed = 3,
};

// The batch run of a report: `retaguarda --relatorio CÓDIGO ...`. Opens the report's screen
// through its package's entry, with no display and no window on any desktop, makes the
// options' choices on it as a user would and runs its save-as command into the --saida file.
// A refusal is told on standard error in the words the screen would show; the file is written
// only by a run that succeeds, and an existing one is replaced only then.
int RunBatch(int argc, char** argv, const TBatchOptions& options);
