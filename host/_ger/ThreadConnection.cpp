#include "ThreadConnection.h"

#include "ADOConnection.h"
#include "DBGeral.h"
#include "SqlCommand.h"
#include "_rtl/Exceptions.h"
#include "_rtl/TerminationSignals.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <dlfcn.h>
#include <sqlite3.h>

namespace {

QString UniqueName() {
    static QAtomicInteger<quint64> next = 0;
    return QStringLiteral("retaguarda-thread-%1").arg(next.fetchAndAddRelaxed(1));
}

// The Firebird client's cancel of the statement under way on a connection (fb_cancel_raise),
// taken from the client library that Qt's driver loaded: the program has no Firebird headers
// nor library of its own to link.
using TFirebirdCancel = intptr_t (*)(intptr_t* status, unsigned int* database, unsigned short option);
constexpr unsigned short firebirdCancelRaise = 3;

TFirebirdCancel FirebirdCancel() {
    static const TFirebirdCancel cancel = [] {
        for (const char* library : {"libfbclient.so.2", "libfbclient.so"})
            if (void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD))
                if (void* symbol = dlsym(handle, "fb_cancel_operation"))
                    return reinterpret_cast<TFirebirdCancel>(symbol);
        return TFirebirdCancel(nullptr);
    }();
    return cancel;
}

} // namespace

TThreadConnectionSource TThreadConnection::Source() {
    TThreadConnectionSource source;
    source.connectionName = SqlCommand::ConnectionName();
    if (dtmDBGeral)
        source.lockWaitMs = dtmDBGeral->adcGeral->LockWaitMs();
    return source;
}

TThreadConnection::TThreadConnection(const TThreadConnectionSource& source)
    : name_(UniqueName()) {
    QSqlDatabase database = QSqlDatabase::cloneDatabase(source.connectionName, name_);
    const bool sqlite = database.driverName() == QLatin1String("QSQLITE");
    // The data module's own wait shows the busy cursor, which only its thread can show.
    if (sqlite)
        database.setConnectOptions(database.connectOptions() +
                                   QStringLiteral(";QSQLITE_BUSY_TIMEOUT=%1").arg(source.lockWaitMs));
    const bool opened = database.open();
    TerminationSignals::Reinstall();
    if (!opened) {
        const QString reason = TADOConnection::EngineReason(database.lastError());
        const QString databaseName = database.databaseName();
        const QString driver = database.driverName();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw Exception(
            SqlCommand::Scrub(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" (%2): %3.")
                                  .arg(databaseName, TADOConnection::EngineLabel(driver), reason)));
    }
    const QVariant handle = database.driver()->handle();
    if (sqlite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite_ = *static_cast<sqlite3* const*>(handle.constData());
    if (database.driver()->dbmsType() == QSqlDriver::Interbase &&
        handle.metaType().sizeOf() == sizeof(unsigned int)) {
        firebird_ = true;
        firebirdHandle_ = *static_cast<const unsigned int*>(handle.constData());
    }
    // Asked now, while the connection is free: once its statement runs, it answers nothing else.
    if (database.driver()->dbmsType() == QSqlDriver::MySqlServer) {
        QSqlQuery id(database);
        if (id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next())
            mariaDbId_ = id.value(0).toULongLong();
    }
}

TThreadConnection::~TThreadConnection() {
    // A kill under way clones this connection: it ends before the connection goes.
    std::thread killer;
    {
        const std::lock_guard lock(killMutex_);
        killer = std::move(killer_);
    }
    if (killer.joinable())
        killer.join();
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase TThreadConnection::Database() const {
    return QSqlDatabase::database(name_, false);
}

void TThreadConnection::Interrupt() {
    if (sqlite_)
        sqlite3_interrupt(sqlite_);
    if (firebird_)
        if (const TFirebirdCancel cancel = FirebirdCancel()) {
            intptr_t status[20] = {};
            unsigned int handle = firebirdHandle_;
            cancel(status, &handle, firebirdCancelRaise);
        }
    if (mariaDbId_)
        KillMariaDbQuery();
}

// The run's connection is busy with its statement, and a Qt connection serves only the thread
// that made it: the kill goes on a connection of its own, with the run's settings, made, used and
// dropped on a thread of its own, so that the caller (the window's thread) never waits on the
// network, however slow the server is to answer. A caller that repeats every few milliseconds (a
// statement not yet under way when the first kill came is not stopped by it) starts one kill at a
// time and no more than one in killEveryMs. A kill that cannot be sent changes nothing: the run
// then stops at its next row.
void TThreadConnection::KillMariaDbQuery() {
    const std::lock_guard lock(killMutex_);
    if (killing_ || (lastKill_.isValid() && lastKill_.elapsed() < killEveryMs))
        return;
    if (killer_.joinable())
        killer_.join();
    killing_ = true;
    lastKill_.start();
    killer_ = std::thread([this, killName = UniqueName()] {
        {
            QSqlDatabase killer = QSqlDatabase::cloneDatabase(name_, killName);
            if (killer.open()) {
                QSqlQuery kill(killer);
                kill.exec(QStringLiteral("KILL QUERY %1").arg(mariaDbId_));
            }
            killer.close();
        }
        QSqlDatabase::removeDatabase(killName);
        const std::lock_guard done(killMutex_);
        killing_ = false;
    });
}
