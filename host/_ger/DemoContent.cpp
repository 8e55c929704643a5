#include "DemoContent.h"

#include "ADOConnection.h"
#include "DemoLog.h"
#include "_rtl/Exceptions.h"

#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>

namespace {
const char* const schema[] = {
    "CREATE TABLE FILIAL ("
    " CDFILIAL CHAR(4) NOT NULL PRIMARY KEY,"
    " NMFILIAL VARCHAR(30) NOT NULL)",
    "CREATE TABLE CAIXA ("
    " CDFILIAL CHAR(4) NOT NULL REFERENCES FILIAL (CDFILIAL),"
    " CDCAIXA CHAR(3) NOT NULL,"
    " NMCAIXA VARCHAR(30) NOT NULL,"
    " PRIMARY KEY (CDFILIAL, CDCAIXA))",
    // DTCTRLACES holds text "YYYY-MM-DD HH:MM:SS", which sorts and compares as time does.
    "CREATE TABLE LOGCTRLACES ("
    " IDLOGCTRLACES INTEGER NOT NULL PRIMARY KEY,"
    " CDFILIAL CHAR(4) NOT NULL,"
    " CDCAIXA CHAR(3) NOT NULL,"
    " IDCTRLACES VARCHAR(15) NOT NULL,"
    " DTCTRLACES TIMESTAMP NOT NULL,"
    " CDOPERADOR VARCHAR(10),"
    " NMOPERADOR VARCHAR(30),"
    " CDSUPERVISOR VARCHAR(10),"
    " NMSUPERVISOR VARCHAR(30),"
    " DSOBSERVACAO VARCHAR(100),"
    " FOREIGN KEY (CDFILIAL, CDCAIXA) REFERENCES CAIXA (CDFILIAL, CDCAIXA))",
    "CREATE INDEX IX_LOGCTRLACES_DATA ON LOGCTRLACES (DTCTRLACES)",
    "CREATE INDEX IX_LOGCTRLACES_FILIAL ON LOGCTRLACES (CDFILIAL, CDCAIXA)",
};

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

QVariant NullableText(const QString& text) {
    return text.isNull() ? QVariant() : QVariant(text);
}

void WriteRows(TADOConnection& connection, const QList<TDemoBranch>& branches, const QDate& lastDay) {
    for (const char* statement : schema)
        TStatement(connection, QString::fromLatin1(statement)).Run({});

    TStatement branchInsert(connection,
                            QStringLiteral("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES (?, ?)"));
    TStatement registerInsert(
        connection, QStringLiteral("INSERT INTO CAIXA (CDFILIAL, CDCAIXA, NMCAIXA) VALUES (?, ?, ?)"));
    for (const TDemoBranch& branch : branches) {
        branchInsert.Run({branch.code, branch.name});
        for (int number = 1; number <= branch.registerCount; ++number)
            registerInsert.Run(
                {branch.code, TDemoChain::RegisterCode(number), TDemoChain::RegisterName(number)});
    }

    TStatement logInsert(connection,
                         QStringLiteral("INSERT INTO LOGCTRLACES (IDLOGCTRLACES, CDFILIAL, CDCAIXA, "
                                        "IDCTRLACES, DTCTRLACES, CDOPERADOR, NMOPERADOR, CDSUPERVISOR, "
                                        "NMSUPERVISOR, DSOBSERVACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int id = 0;
    for (const TDemoLogEntry& entry : TDemoLog::Generate(branches, lastDay))
        logInsert.Run({++id, entry.branch->code, TDemoChain::RegisterCode(entry.registerNumber),
                       entry.operation, entry.stamp, entry.cashier->code, entry.cashier->name,
                       entry.supervisor->code, entry.supervisor->name, NullableText(entry.note)});
}
} // namespace

void TDemoContent::Fill(TADOConnection& connection, const QDate& lastDay) {
    QSqlDatabase db = connection.Database();
    if (!db.transaction())
        throw Exception(connection.Scrub(QStringLiteral("Não foi possível iniciar a gravação dos dados de "
                                                        "demonstração: %1.")
                                             .arg(TADOConnection::EngineReason(db.lastError()))));
    try {
        WriteRows(connection, TDemoChain::Branches(), lastDay);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Exception(connection.Scrub(QStringLiteral("Não foi possível concluir a gravação dos dados de "
                                                        "demonstração: %1.")
                                             .arg(TADOConnection::EngineReason(db.lastError()))));
}
