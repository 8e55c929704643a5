/*
 * Writes a new demonstration database and recognises one later by the mark in its header. Write
 * reserves a temporary file beside the target, marks and fills it through a connection of its own,
 * closes that connection and renames the file into place. Until Keep is called, TPartialFile
 * deletes the temporary file on every way out, exceptions included.
 */
#include "DemoDatabase.h"

#include "ADOConnection.h"
#include "DemoContent.h"
#include "_rtl/Exceptions.h"
#include "_rtl/SystemReason.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace {
// SQLite's header field for the program a file belongs to: "RtgD", the suite's demonstration.
constexpr qint32 demonstrationApplicationId = 0x52746744;

// Removes the temporary file (and a journal SQLite may have left) unless it was moved into place.
class TPartialFile {
public:
    explicit TPartialFile(QString path)
        : path_(std::move(path)) {}
    ~TPartialFile() {
        if (path_.isEmpty())
            return;
        QFile::remove(path_);
        QFile::remove(path_ + QStringLiteral("-journal"));
    }
    TPartialFile(const TPartialFile&) = delete;
    TPartialFile& operator=(const TPartialFile&) = delete;

    const QString& Path() const { return path_; }
    // Clearing the path is what tells the destructor to delete nothing.
    void Keep() { path_.clear(); }

private:
    QString path_;
};

[[noreturn]] void Refuse(const QString& path, const QString& reason) {
    throw Exception(
        QStringLiteral("Não foi possível gravar o banco de demonstração \"%1\": %2.").arg(path, reason));
}

bool Exists(const QFileInfo& info) {
    // exists() follows links and says false for one whose target is gone; the second test makes
    // such a link count as taken.
    return info.exists() || info.isSymLink();
}

QString ReserveTemporaryFile(const QFileInfo& target) {
    // Placed in the target's own folder, so the final rename stays on one file system. The process
    // id and eight hexadecimal digits keep simultaneous writers apart.
    const QString path =
        target.absolutePath() + QStringLiteral("/.%1.parcial-%2-%3")
                                    .arg(target.fileName())
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile file(path);
    // NewOnly makes the open fail if the name is taken, so an existing file is never reused.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        Refuse(target.filePath(), QStringLiteral("o arquivo temporário \"%1\" não pôde ser criado (%2)")
                                      .arg(path, SystemReason::Described(file.errorString())));
    return path;
}
} // namespace

void TDemoDatabase::Write(const QString& path) {
    Write(path, TDemoScript::OfAttachedPackages());
}

void TDemoDatabase::Write(const QString& path, const QList<TDemoScript>& scripts) {
    const QString alreadyExists = QStringLiteral("o arquivo já existe e não será substituído");
    const QFileInfo target(path);
    if (Exists(target))
        Refuse(path, alreadyExists);
    if (!QDir().mkpath(target.absolutePath()))
        Refuse(path, QStringLiteral("a pasta \"%1\" não pôde ser criada").arg(target.absolutePath()));

    TPartialFile partial(ReserveTemporaryFile(target));
    {
        // Declared in an inner block, after the guard: the connection is gone before the file is
        // renamed or, on a failure, deleted.
        TADOConnection connection;
        TConnectionParams params;
        params.driverName = QStringLiteral("QSQLITE");
        params.databaseName = partial.Path();
        connection.Open(params);
        QSqlQuery mark(connection.Database());
        if (!mark.exec(QStringLiteral("PRAGMA application_id = %1").arg(demonstrationApplicationId)))
            Refuse(path, connection.Scrub(TADOConnection::EngineReason(mark.lastError())));
        // Yesterday is the last day with data, so the demonstration holds no unfinished day.
        TDemoContent::Fill(connection, QDate::currentDate().addDays(-1), scripts);
        connection.Close();
    }
    // QFile::rename never replaces an existing file, so one that appeared meanwhile is kept.
    QFile temporary(partial.Path());
    if (!temporary.rename(path))
        Refuse(path,
               Exists(QFileInfo(path)) ? alreadyExists : SystemReason::Described(temporary.errorString()));
    partial.Keep();
}

bool TDemoDatabase::IsDemonstration(TADOConnection& connection) {
    // SQLite reports 0 for a file that never had the field set, so ordinary databases do not
    // match.
    QSqlQuery query(connection.Database());
    return query.exec(QStringLiteral("PRAGMA application_id")) && query.next() &&
           query.value(0).toInt() == demonstrationApplicationId;
}
