#pragma once

#include <QObject>
#include <QPointer>

class TIBDatabase;

// A transaction on an InterBase/Firebird database. Each step raises Exception when it
// does not apply (no database, not connected, a transaction already or not yet under way)
// or when the engine refuses it. Closing the database ends the transaction.
class TIBTransaction : public QObject {
    Q_OBJECT
public:
    explicit TIBTransaction(QObject* parent = nullptr);
    ~TIBTransaction() override;

    TIBDatabase* DefaultDatabase() const { return defaultDatabase_; }
    void SetDefaultDatabase(TIBDatabase* database);

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

private:
    TIBDatabase& ConnectedDatabase() const;
    void RequireTransaction(const QString& step) const;

    QPointer<TIBDatabase> defaultDatabase_;
    bool inTransaction_ = false;
};
