#pragma once

#include <QDate>

class TADOConnection;

// The demonstration database's tables, indexes and rows, written into an empty database
// in one transaction: either all of it is there or none.
class TDemoContent {
public:
    // Raises Exception with the engine's reason when a statement fails.
    static void Fill(TADOConnection& connection, const QDate& lastDay);
};
