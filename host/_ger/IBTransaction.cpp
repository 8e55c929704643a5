/*
 * Runs a transaction on the connection of a TIBDatabase and keeps in one flag whether it is under
 * way. Each step checks the flag and the connection before it reaches the driver, and a refusal by
 * the driver becomes an Exception through FailStep. The flag also falls when the database emits
 * Disconnected, so a transaction cut off by closing needs no Rollback.
 */
#include "IBTransaction.h"

#include "IBDatabase.h"
#include "_rtl/Exceptions.h"

namespace {
// `step` is a Portuguese infinitive that completes the sentence, such as "iniciar".
[[noreturn]] void FailStep(const TIBDatabase& database, const QString& step) {
    throw Exception(
        database.Scrub(QStringLiteral("Não foi possível %1 a transação no banco de dados \"%2\": %3.")
                           .arg(step, database.DatabaseName(),
                                TADOConnection::EngineReason(database.Database().lastError()))));
}
} // namespace

TIBTransaction::TIBTransaction(QObject* parent)
    : QObject(parent) {}

TIBTransaction::~TIBTransaction() = default;

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database) {
    if (inTransaction_)
        throw Exception(
            QStringLiteral("Não é possível trocar o banco de dados de uma transação em andamento."));
    // Otherwise the old database's closing would clear the flag of a transaction on the new one.
    if (defaultDatabase_ != nullptr)
        disconnect(defaultDatabase_, nullptr, this, nullptr);
    defaultDatabase_ = database;
    if (database != nullptr)
        connect(database, &TIBDatabase::Disconnected, this, [this] { inTransaction_ = false; });
}

TIBDatabase& TIBTransaction::ConnectedDatabase() const {
    // The QPointer turns null when the database is destroyed, so a deleted one is reported as
    // none.
    if (defaultDatabase_ == nullptr)
        throw Exception(QStringLiteral("A transação não tem banco de dados."));
    if (!defaultDatabase_->Connected())
        throw Exception(QStringLiteral("O banco de dados \"%1\" da transação não está conectado.")
                            .arg(defaultDatabase_->DatabaseName()));
    return *defaultDatabase_;
}

void TIBTransaction::StartTransaction() {
    TIBDatabase& database = ConnectedDatabase();
    if (inTransaction_)
        throw Exception(QStringLiteral("A transação já está em andamento."));
    if (!database.Database().transaction())
        FailStep(database, QStringLiteral("iniciar"));
    inTransaction_ = true;
}

void TIBTransaction::RequireTransaction(const QString& step) const {
    if (!inTransaction_)
        throw Exception(QStringLiteral("Não há transação em andamento para %1.").arg(step));
}

void TIBTransaction::Commit() {
    RequireTransaction(QStringLiteral("confirmar"));
    TIBDatabase& database = ConnectedDatabase();
    // On failure the flag stays set, so that the caller can still call Rollback.
    if (!database.Database().commit())
        FailStep(database, QStringLiteral("confirmar"));
    inTransaction_ = false;
}

void TIBTransaction::Rollback() {
    RequireTransaction(QStringLiteral("desfazer"));
    TIBDatabase& database = ConnectedDatabase();
    // The engine ends the transaction whether or not it reports an error on rollback.
    inTransaction_ = false;
    if (!database.Database().rollback())
        FailStep(database, QStringLiteral("desfazer"));
}
