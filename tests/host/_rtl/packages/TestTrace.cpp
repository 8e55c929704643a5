/*
 * Keeps the shared log in a function-local static, built on first use.
 */
#include "TestTrace.h"

namespace TestTrace {
QStringList& Log() {
    static QStringList log;
    return log;
}
} // namespace TestTrace
