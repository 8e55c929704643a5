#pragma once

#include "ADOConnection.h"
#include "ConnectionSettings.h"
#include "IBDatabase.h"
#include "IBTransaction.h"

#include <QObject>
#include <QString>

// The suite's shared data module: the connections through which every screen reaches the
// suite's database. Exactly one exists while the host runs, created before any screen;
// `dtmDBGeral` points at it.
//
// Which connection is in use follows from the settings: the general connection adcGeral
// (SQLite, a data source over ODBC, or a MariaDB/MySQL server) or the InterBase/Firebird database dtbGeral
// with its transaction ibtGeral.
class TdtmDBGeral : public QObject {
    Q_OBJECT
public:
    explicit TdtmDBGeral(QObject* parent = nullptr);
    ~TdtmDBGeral() override;

    TADOConnection* adcGeral;
    TIBDatabase* dtbGeral;
    TIBTransaction* ibtGeral;

    // Connects as the installation's settings file says. Raises Exception, naming the
    // database, the engine and the reason, when the database cannot be opened; nothing is
    // then created or written in its place. Only the default SQLite file, when absent, is
    // created, with the demonstration data. An SQLite file that is not a database of the suite
    // (empty, or without its tables) is refused and never written to.
    void OpenFromSettings();
    void Open(const TConnectionSettings& settings);
    // Ends a transaction under way without committing it and closes the connection.
    void Close();

    bool Connected() const;

    // A server may drop the connection (restarted, say) while the program runs: the command
    // that finds it so asks here. True when the connection is to a server and no longer
    // answers; false on a connection that answers and on a file, which is never dropped.
    bool ConnectionLost();
    // Connects again with the settings it was opened with. When the server still does not
    // answer, raises Exception saying so, with the server's host and port and never the
    // password; the connection then waits for the next command to try again (ReconnectPending).
    void Reconnect();
    // True when a reconnection failed and the next command must try again first.
    bool ReconnectPending() const { return reconnectPending_; }
    // True while the connection is open or waiting to be made again.
    bool HasDatabase() const { return Connected() || reconnectPending_; }
    // The server as a message names it: "Firebird em 127.0.0.1, porta 3050".
    QString ServerDescription() const;
    // True when the suite's database is reached through dtbGeral, false through adcGeral.
    bool UsesInterBase() const { return usesInterBase_; }
    // True when the general connection is on a MariaDB/MySQL server whose session runs in
    // its Oracle mode (sql_mode holds ORACLE): the Oracle texts are then the ones to run.
    // Asked of the server once, on connecting.
    bool ServerInOracleMode() const { return serverInOracleMode_; }
    // True when the database open is a demonstration database, whose made-up data every
    // window and report that shows it must say are not real.
    bool IsDemonstration() const { return demonstration_; }
    // What the main window, the report headings and the batch run say of such a database.
    static QString DemonstrationMarking() { return QStringLiteral("BANCO DE DEMONSTRAÇÃO"); }

    // Where the SQLite database is when the settings name none:
    // <user data folder>/retaguarda/retaguarda.db.
    static QString DefaultDatabasePath();

private:
    void OpenSQLite(const TConnectionSettings& settings);
    void OpenFirebird(const TConnectionSettings& settings);
    void OpenODBC(const TConnectionSettings& settings);
    void OpenMariaDB(const TConnectionSettings& settings);
    void OpenServer(const QString& driverName, const TConnectionSettings& settings);

    void OpenConnection();
    void CheckSuiteTables(const QString& path);
    bool ReachesServer() const;

    TConnectionSettings settings_;
    bool reconnectPending_ = false;
    bool usesInterBase_ = false;
    bool serverInOracleMode_ = false;
    bool demonstration_ = false;
};

extern TdtmDBGeral* dtmDBGeral;
