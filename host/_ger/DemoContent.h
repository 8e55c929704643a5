#pragma once

#include "DemoScript.h"

#include <QDate>
#include <QList>

class TADOConnection;

// The demonstration database's tables, indexes and rows, written into an empty database
// in one transaction: either all of it is there or none. The suite's own tables (the chain's
// branches and registers) first, then what the scripts add.
class TDemoContent {
public:
    // Raises Exception with the engine's reason when a statement fails.
    static void Fill(TADOConnection& connection, const QDate& lastDay, const QList<TDemoScript>& scripts);
};
