// A day's use in one process: the access-control log screen opened, used and closed 1,000
// times with its package loaded all along, then the package loaded, its screen opened and
// closed, and the package unloaded, 1,000 times. Prints the process's memory as it goes: the
// resident set and the heap in use, both of which must stay flat once the first rounds have
// filled the caches. Qt's pixmap cache, which keeps the glyphs and pictures it has drawn up to
// its limit, is named apart.
//
// Qt keeps, besides the pictures, a key for every picture it ever cached, which neither the
// cache's limit nor its clear() takes back (Qt 6.4): each new screen's pictures add theirs.
// --no-pixmap-cache turns the cache off, to show what the program keeps without it.
//
//   MemoryBench [rounds] [--no-pixmap-cache]     (default 1000 rounds)
#include "_ger/DBGeral.h"
#include "_ger/DemoDatabase.h"
#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"
#include "_rtl/PackageLoader.h"
#include "_vcl/TApplication.h"
#include "_vcl/TForm.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <unistd.h>

namespace {

const QString module = QStringLiteral("Pkg_acl47100");

struct TMemory {
    double residentMb;
    double heapMb;
    qsizetype widgets;
};

TMemory Now() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    long resident = 0;
    if (statm.open(QIODevice::ReadOnly))
        resident = statm.readAll().split(' ').value(1).toLong();
    const struct mallinfo2 heap = mallinfo2();
    return {double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0),
            double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0), QApplication::allWidgets().size()};
}

// Before each reading: what is waiting to be deleted goes, and so does what Qt's pixmap cache
// holds (each new screen's pictures leave their disabled and scaled versions there, up to the
// cache's limit), so that the reading shows what the program itself keeps.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPixmapCache::clear();
    malloc_trim(0);
}

// A round of the user's work on an open screen: the branch list choice and its lookup, in
// which the first branch is checked and OK pressed; then the screen is closed as the user
// closes it and the program waits until it is gone.
bool UseAndCloseScreen() {
    TForm* screen = Application->Forms().value(0);
    if (!screen)
        return false;
    screen->findChild<QRadioButton*>(QStringLiteral("rbtListaFilial"))->click();
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        QWidget* lookup = QApplication::activeModalWidget();
        if (!lookup)
            return;
        QAbstractItemModel* rows = lookup->findChild<QTableView*>()->model();
        rows->setData(rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        lookup->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        answered = true;
    });
    screen->findChild<QAbstractButton*>(QStringLiteral("btnFilial"))->click();
    screen->Close();
    const QDeadlineTimer deadline(5000);
    while (!Application->Forms().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return answered && Application->Forms().isEmpty();
}

void OpenScreen(TPackageLoader& loader) {
    reinterpret_cast<void (*)()>(loader.Routine(module, QStringLiteral("IniProc")))();
}

// Runs `round` `rounds` times and prints the memory at the marks; returns the growth, in KB a
// round, from the first mark after the warm-up to the end.
double Measure(const char* title, int rounds, const std::function<bool()>& round) {
    std::printf("\n%s\n%8s %12s %12s %8s %10s\n", title, "rounds", "resident MB", "heap MB", "widgets",
                "ms/round");
    const int warmUp = std::min(50, rounds / 10);
    TMemory afterWarmUp{};
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    for (const int mark : {1, warmUp, rounds / 4, rounds / 2, 3 * rounds / 4, rounds}) {
        if (mark <= done)
            continue;
        const qint64 started = clock.elapsed();
        const int from = done;
        for (; done < mark; ++done)
            if (!round()) {
                std::printf("round %d failed\n", done + 1);
                return -1;
            }
        Settle();
        const TMemory memory = Now();
        if (mark == warmUp)
            afterWarmUp = memory;
        std::printf("%8d %12.1f %12.2f %8lld %10.1f\n", mark, memory.residentMb, memory.heapMb,
                    static_cast<long long>(memory.widgets),
                    double(clock.elapsed() - started) / (mark - from));
    }
    const TMemory end = Now();
    const double perRound = (end.heapMb - afterWarmUp.heapMb) * 1024.0 / (rounds - warmUp);
    std::printf("growth after round %d: resident %+.1f MB, heap %+.2f MB (%+.2f KB a round)\n", warmUp,
                end.residentMb - afterWarmUp.residentMb, end.heapMb - afterWarmUp.heapMb, perRound);
    return perRound;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int rounds = 1000;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--no-pixmap-cache")
            QPixmapCache::setCacheLimit(0);
        else
            rounds = std::max(20, atoi(argv[i]));
    }
    QTemporaryDir folder;
    try {
        TApplication application;
        QMdiArea frame;
        frame.resize(900, 700);
        application.SetMdiArea(&frame);
        frame.show();
        TPackageLoader loader({QStringLiteral(RETAGUARDA_PACKAGES_DIR)});
        TdtmDBGeral dataModule;
        // The demonstration database with what the module's package adds to it.
        loader.Load(module);
        TDemoDatabase::Write(folder.filePath(QStringLiteral("demo.db")));
        QFile settings(folder.filePath(QStringLiteral("retaguarda.ini")));
        if (!settings.open(QIODevice::WriteOnly))
            return 1;
        settings.write(
            ("[database]\ndatabase=" + folder.filePath(QStringLiteral("demo.db")) + "\n").toUtf8());
        settings.close();
        THostSettings::SetPath(settings.fileName());
        dataModule.OpenFromSettings();
        const TMemory start = Now();
        std::printf("start: resident %.1f MB, heap %.2f MB; Qt's pixmap cache holds up to %d KB\n",
                    start.residentMb, start.heapMb, QPixmapCache::cacheLimit());

        Measure("The screen opened, a branch picked in its lookup, and closed; the package stays", rounds,
                [&] {
                    OpenScreen(loader);
                    return UseAndCloseScreen();
                });
        loader.Unload(module);
        Measure("The package loaded, its screen opened and closed, the package unloaded", rounds, [&] {
            loader.Load(module);
            OpenScreen(loader);
            const bool used = UseAndCloseScreen();
            loader.Unload(module);
            return used;
        });
        dataModule.Close();
    } catch (const Exception& e) {
        std::fprintf(stderr, "MemoryBench: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
