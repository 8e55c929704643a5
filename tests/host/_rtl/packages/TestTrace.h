#pragma once

#include <QStringList>

// What the test packages did, in order, shared by the packages and the test program.
namespace TestTrace {
QStringList& Log();
}
