/*
 * Creates the demonstration tables and fills them over a connection that is already open, inside a
 * single transaction. Fill starts the transaction, WriteRows creates the suite's tables and
 * inserts the chain, and the scripts then run in list order on top of those rows. An exception on
 * the way rolls everything back and is passed on.
 */
#include "DemoContent.h"

#include "ADOConnection.h"
#include "DemoChain.h"
#include "_rtl/Exceptions.h"

#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>

namespace {
// FILIAL comes first because CAIXA refers to it.
const char* const schema[] = {
    "CREATE TABLE FILIAL ("
    " CDFILIAL CHAR(4) NOT NULL PRIMARY KEY,"
    " NMFILIAL VARCHAR(30) NOT NULL)",
    "CREATE TABLE CAIXA ("
    " CDFILIAL CHAR(4) NOT NULL REFERENCES FILIAL (CDFILIAL),"
    " CDCAIXA CHAR(3) NOT NULL,"
    " NMCAIXA VARCHAR(30) NOT NULL,"
    " PRIMARY KEY (CDFILIAL, CDCAIXA))",
};

// One prepared statement that can be run many times with different values. Preparing and running
// both raise Exception on failure, so callers check nothing.
class TStatement {
public:
    TStatement(TADOConnection& connection, const QString& text)
        : connection_(connection)
        , query_(connection.Database()) {
        if (!query_.prepare(text))
            Fail();
    }

    void Run(std::initializer_list<QVariant> values) {
        int position = 0;
        // Values are bound by position from 0, so their order must match the question marks in the
        // text.
        for (const QVariant& value : values)
            query_.bindValue(position++, value);
        if (!query_.exec())
            Fail();
    }

private:
    [[noreturn]] void Fail() const {
        throw Exception(
            connection_.Scrub(QStringLiteral("Não foi possível gravar os dados de demonstração: %1.")
                                  .arg(TADOConnection::EngineReason(query_.lastError()))));
    }

    TADOConnection& connection_;
    QSqlQuery query_;
};

void WriteRows(TADOConnection& connection, const QList<TDemoBranch>& branches) {
    for (const char* statement : schema)
        TStatement(connection, QString::fromLatin1(statement)).Run({});

    // Prepared only now, since an INSERT cannot be prepared before its table exists.
    TStatement branchInsert(connection,
                            QStringLiteral("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES (?, ?)"));
    TStatement registerInsert(
        connection, QStringLiteral("INSERT INTO CAIXA (CDFILIAL, CDCAIXA, NMCAIXA) VALUES (?, ?, ?)"));
    for (const TDemoBranch& branch : branches) {
        // The branch goes in before its registers, which refer to its code.
        branchInsert.Run({branch.code, branch.name});
        for (int number = 1; number <= branch.registerCount; ++number)
            registerInsert.Run(
                {branch.code, TDemoChain::RegisterCode(number), TDemoChain::RegisterName(number)});
    }
}
} // namespace

void TDemoContent::Fill(TADOConnection& connection, const QDate& lastDay, const QList<TDemoScript>& scripts) {
    QSqlDatabase db = connection.Database();
    if (!db.transaction())
        throw Exception(connection.Scrub(QStringLiteral("Não foi possível iniciar a gravação dos dados de "
                                                        "demonstração: %1.")
                                             .arg(TADOConnection::EngineReason(db.lastError()))));
    try {
        WriteRows(connection, TDemoChain::Branches());
        for (const TDemoScript& script : scripts)
            script.Run(connection, lastDay);
    } catch (...) {
        // SQLite's transactions cover CREATE TABLE too, so this removes the tables as well as the
        // rows.
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Exception(connection.Scrub(QStringLiteral("Não foi possível concluir a gravação dos dados de "
                                                        "demonstração: %1.")
                                             .arg(TADOConnection::EngineReason(db.lastError()))));
}
