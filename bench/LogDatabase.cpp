/*
 * Builds a repeatable SQLite log for the benchmarks and readies a report runner to read it. Write
 * fills the database by arithmetic on the row number, with no randomness, so equal arguments give
 * equal rows. LastDay repeats the time formula of Write and so gives the end of the period that
 * BindAsTheScreen and PrepareRunner take. WriteSettings ties a database path to a folder of
 * layouts. Failures that are checked here leave as Exception, which RunBenchmark turns into an
 * exit code.
 */
#include "LogDatabase.h"

#include "_mrv/TMessages.h"
#include "_rtl/Exceptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <iterator>

namespace LogDatabase {

namespace {

// The operations of the log, each with its entry in the screen's catalogue.
const struct {
    // Written to IDCTRLACES by Write and used as the key of OperationDescriptions, so both sides
    // agree on the codes.
    const char* code;
    // Number after MSG in the catalogue: 13 makes SAN_CXA read MSG13.
    int entry;
} operations[] = {{"TRO_OPE", 1},  {"DEV_ITE", 2},  {"CAN_CUP", 3},  {"CAN_ULT", 4},
                  {"SAN_CXA", 13}, {"SUP_CXA", 14}, {"LEI_X", 15},   {"RED_Z", 16},
                  {"ABR_GAV", 17}, {"FEC_CXA", 19}, {"ABE_CXA", 36}, {"DES_GEN", 46}};
constexpr int operationCount = int(std::size(operations));

// Runs one statement and throws the driver's own error text, so a failed step stops the
// generation.
void Exec(QSqlQuery& query, const QString& sql) {
    if (!query.exec(sql))
        throw Exception(query.lastError().text());
}

} // namespace

// Rows count from 1 and row n falls n * 30 seconds after midnight of firstDay. A day holds 2,880
// steps, so 2,879 rows end on 1 January and 2,880 rows already on 2 January. The product is taken
// in 64 bits because an int would overflow past some 71 million rows.
QDate LastDay(int rows) {
    return QDateTime(firstDay, QTime(0, 0)).addSecs(qint64(rows) * secondsBetweenRows).date();
}

// Five branches of four registers; the log in one transaction through one prepared insert.
void Write(const QString& path, int rows, bool shortNotes) {
    // An earlier file must go first, or CREATE TABLE would fail on the tables it already has.
    QFile::remove(path);
    {
        // The inner block ends the life of the connection object and its queries before
        // removeDatabase, which needs the named connection to be out of use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gerar"));
        database.setDatabaseName(path);
        if (!database.open())
            throw Exception(database.lastError().text());
        QSqlQuery query(database);
        Exec(query,
             "CREATE TABLE FILIAL (CDFILIAL CHAR(4) NOT NULL PRIMARY KEY, NMFILIAL VARCHAR(30) NOT NULL)");
        Exec(query, "CREATE TABLE CAIXA (CDFILIAL CHAR(4) NOT NULL, CDCAIXA CHAR(3) NOT NULL,"
                    " NMCAIXA VARCHAR(30) NOT NULL, PRIMARY KEY (CDFILIAL, CDCAIXA))");
        Exec(query, "CREATE TABLE LOGCTRLACES (IDLOGCTRLACES INTEGER NOT NULL PRIMARY KEY,"
                    " CDFILIAL CHAR(4) NOT NULL, CDCAIXA CHAR(3) NOT NULL, IDCTRLACES VARCHAR(15) NOT NULL,"
                    " DTCTRLACES TIMESTAMP NOT NULL, CDOPERADOR VARCHAR(10), NMOPERADOR VARCHAR(30),"
                    " CDSUPERVISOR VARCHAR(10), NMSUPERVISOR VARCHAR(30), DSOBSERVACAO VARCHAR(100))");
        for (int branch = 1; branch <= 5; ++branch) {
            Exec(query, QStringLiteral("INSERT INTO FILIAL VALUES ('%1', 'Filial %2')")
                            .arg(branch, 4, 10, QLatin1Char('0'))
                            .arg(branch));
            for (int cashRegister = 1; cashRegister <= 4; ++cashRegister)
                Exec(query, QStringLiteral("INSERT INTO CAIXA VALUES ('%1', '%2', 'Caixa %3')")
                                .arg(branch, 4, 10, QLatin1Char('0'))
                                .arg(cashRegister, 3, 10, QLatin1Char('0'))
                                .arg(cashRegister));
        }
        // Outside a transaction SQLite would commit each insert by itself, which is far slower for
        // a large log.
        if (!database.transaction())
            throw Exception(database.lastError().text());
        QSqlQuery insert(database);
        if (!insert.prepare("INSERT INTO LOGCTRLACES VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            throw Exception(insert.lastError().text());
        const QDateTime start(firstDay, QTime(0, 0));
        for (int row = 1; row <= rows; ++row) {
            // Rows repeat 40 operators, numbered 100 to 139.
            const int operatorNumber = row % 40;
            const bool supervised = row % 4 == 0;
            insert.bindValue(0, row);
            insert.bindValue(1, QStringLiteral("%1").arg(1 + row % 5, 4, 10, QLatin1Char('0')));
            // Division comes before the remainder, so the register moves on once per five rows and
            // 20 consecutive rows cover all 20 pairs. Row 7 gives branch 0003 and register 002, a
            // pair that CAIXA holds.
            insert.bindValue(2, QStringLiteral("%1").arg(1 + row / 5 % 4, 3, 10, QLatin1Char('0')));
            // The cycle of 12 is a multiple of 4 and of 3, so a given operation either has a
            // supervisor in all its rows or in none, and likewise a note.
            insert.bindValue(3, QString::fromLatin1(operations[row % operationCount].code));
            // Year first and fixed width make the text sort in time order, which date ranges and
            // the index on this column rely on. Row 7 is 2025-01-01 00:03:30.
            insert.bindValue(4, start.addSecs(qint64(row) * secondsBetweenRows)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            insert.bindValue(5, QString::number(100 + operatorNumber));
            insert.bindValue(6, QStringLiteral("Operador %1").arg(operatorNumber));
            // An empty QVariant is stored as NULL, here and for the note.
            insert.bindValue(7, supervised ? QVariant(QStringLiteral("900")) : QVariant());
            insert.bindValue(8, supervised ? QVariant(QStringLiteral("Supervisora Ana")) : QVariant());
            const QString note = shortNotes ? QStringLiteral("R$ %1,00").arg(row % 500)
                                            : QStringLiteral("Valor R$ %1,00; conferido").arg(row % 500);
            insert.bindValue(9, row % 3 == 0 ? QVariant(note) : QVariant());
            if (!insert.exec())
                throw Exception(insert.lastError().text());
        }
        if (!database.commit())
            throw Exception(database.lastError().text());
        // Indexes come after the rows, so each is built once instead of being updated at each
        // insert.
        Exec(query, "CREATE INDEX IX_LOGCTRLACES_DATA ON LOGCTRLACES (DTCTRLACES)");
        Exec(query, "CREATE INDEX IX_LOGCTRLACES_FILIAL ON LOGCTRLACES (CDFILIAL, CDCAIXA)");
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gerar"));
}

// The settings of one database, with the package's layouts in a folder of their own.
QString WriteSettings(const QString& folder, const QString& database, const QString& name) {
    const QString layouts = folder + QStringLiteral("/reports/") + reportCode;
    QDir().mkpath(layouts);
    for (const QFileInfo& layout : QDir(QStringLiteral(RETAGUARDA_LAYOUTS_DIR)).entryInfoList({"*.json"})) {
        // QFile::copy does not overwrite, so a layout left by an earlier call is removed first.
        QFile::remove(layouts + '/' + layout.fileName());
        QFile::copy(layout.filePath(), layouts + '/' + layout.fileName());
    }
    const QString path = folder + '/' + name;
    QFile settings(path);
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Não foi possível gravar %1.").arg(path));
    // The reports folder must match the one built above. Both paths go in through one arg call, so
    // a percent sign followed by a digit in the first is not taken for a placeholder.
    settings.write(QStringLiteral("[database]\ndatabase=%1\n[reports]\nfolder=%2/reports\n")
                       .arg(database, folder)
                       .toUtf8());
    return path;
}

// The values the screen binds with every filter on all: each pair whole, the dates as dates.
void BindAsTheScreen(TParams& params, const QDate& last) {
    for (const auto& [list, all] :
         {std::pair{"P_CDFILIAL", "P_TCDFILIAL"}, std::pair{"P_CDCAIXA", "P_TCDCAIXA"},
          std::pair{"P_IDOPERFOS", "P_TIDOPERFOS"}}) {
        // A query without one of these filters is accepted: its pair is skipped. The two dates
        // below have no such test.
        if (!params.FindParam(QString::fromLatin1(list)) || !params.FindParam(QString::fromLatin1(all)))
            continue;
        params.ParamByName(QString::fromLatin1(list)).setAsString(QString());
        params.ParamByName(QString::fromLatin1(all)).setAsString(QStringLiteral("T"));
    }
    params.ParamByName(QStringLiteral("P_DATAINI")).setAsDate(firstDay);
    params.ParamByName(QStringLiteral("P_DATAFIN")).setAsDate(last);
}

// The descriptions that the screen gives the runner: the catalogue's texts of the operations.
QHash<QString, QString> OperationDescriptions() {
    TMessages catalogue;
    catalogue.LoadFromFile(QStringLiteral(RETAGUARDA_CATALOGUE));
    QHash<QString, QString> descriptions;
    for (const auto& operation : operations)
        descriptions.insert(QString::fromLatin1(operation.code),
                            catalogue.Msg(QStringLiteral("MSG%1").arg(operation.entry)));
    return descriptions;
}

// The callback holds its own copy of the last day, since it runs after this function has returned,
// and leaves its bool argument untouched. For a million rows the heading reads 01/01/2025 a
// 14/12/2025.
void PrepareRunner(TReportDesignerDialog& runner, const QDate& last) {
    runner.SetReportCode(reportCode);
    runner.SetTitle(QStringLiteral("Log Controle de Acesso"));
    runner.SetHeadingLines({QStringLiteral("Período: %1 a %2")
                                .arg(firstDay.toString(QStringLiteral("dd/MM/yyyy")),
                                     last.toString(QStringLiteral("dd/MM/yyyy"))),
                            QStringLiteral("Filial: todas"), QStringLiteral("Caixa: todos"),
                            QStringLiteral("Função: todas")});
    runner.SetLookupValues(QStringLiteral("DSCTRLACES"), OperationDescriptions());
    runner.BeforeGetQueryParams = [last](TParams& params, bool&) {
        BindAsTheScreen(params, last);
    };
}

int RunBenchmark(int argc, char** argv, const std::function<int(QStringList, const QString&)>& dispatch) {
    // Must precede the QApplication, which picks its platform while being constructed. A variable
    // set to nothing counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);
    try {
        return dispatch(QApplication::arguments(), QApplication::applicationFilePath());
    } catch (const Exception& failure) {
        QTextStream(stderr) << failure.Message() << '\n';
        return 1;
    }
}

} // namespace LogDatabase
