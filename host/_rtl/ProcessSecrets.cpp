#include "ProcessSecrets.h"

#include <QFile>
#include <QList>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define RETAGUARDA_LEAK_CHECKED 1
#else
#define RETAGUARDA_LEAK_CHECKED 0
#endif

namespace ProcessSecrets {
namespace {

struct TMemoryRange {
    quintptr start = 0;
    quintptr end = 0;
    bool Holds(const void* address, size_t length) const {
        const auto first = reinterpret_cast<quintptr>(address);
        return start < end && first >= start && first + length <= end;
    }
};

// Where the environment block the process started with lies: fields 50 and 51 of
// /proc/self/stat, counted after the command name, which may hold blanks and parentheses.
TMemoryRange StartingEnvironment() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // The first field after the name is the third of the line.
    constexpr int envStart = 50 - 3, envEnd = 51 - 3;
    if (fields.size() <= envEnd)
        return {};
    return {fields[envStart].toULongLong(), fields[envEnd].trimmed().toULongLong()};
}

} // namespace

void KeepOutOfCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#if !RETAGUARDA_LEAK_CHECKED
    // The leak checker of the sanitizer build stops the process's threads from a helper that
    // must be allowed to trace it; elsewhere nobody but the administrator may.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

void ForgetEnvironmentVariable(const QByteArray& name) {
    char* value = std::getenv(name.constData());
    if (!value) {
        return;
    }
    char* entry = value - name.size() - 1;
    const size_t length = std::strlen(entry);
    // The C library's own copies (a variable set after start) are its to keep; only the block
    // the process started with is wiped, once the variable is out of the environment.
    const bool inStartingBlock =
        std::strncmp(entry, name.constData(), name.size()) == 0 && StartingEnvironment().Holds(entry, length);
    qunsetenv(name.constData());
    if (inStartingBlock)
        std::memset(entry, 0, length);
}

} // namespace ProcessSecrets
