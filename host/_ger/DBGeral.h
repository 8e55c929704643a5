#pragma once

#include "ADOConnection.h"
#include "IBDatabase.h"
#include "IBTransaction.h"

#include <QObject>
#include <QString>

class TConnectionSettings;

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
    // created, with the demonstration data.
    void OpenFromSettings();
    void Open(const TConnectionSettings& settings);
    // Ends a transaction under way without committing it and closes the connection.
    void Close();

    bool Connected() const;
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

    bool usesInterBase_ = false;
    bool serverInOracleMode_ = false;
    bool demonstration_ = false;
};

extern TdtmDBGeral* dtmDBGeral;
