/*
 * Takes the detailed report from the filter choices to the saved file and compares the CSV and the
 * PDF with rows read straight from the database. ChooseFilters has to run first: it sets the
 * period and the picked registers from which the expected rows and heading lines are built.
 * Database rows and CSV lines are both reduced to RowKey strings, so two lists can be compared at
 * once, order included. The PDF is read through pdftotext; where that is not installed, the test
 * is skipped only after the CSV has been checked.
 */
#include "ReportScreenFixture.h"

#include "module/Cli_acl47100.h"
#include "screen/TfrmLogCtrlAces.h"

#include "_mrv/TBtnPesquisa.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>

using namespace Cli_acl47100;
using LogScreenTest::AnswerNextLookup;
using LogScreenTest::Pick;

namespace {

// Four registers: two of them picked leave two out.
const QString branch = QStringLiteral("0003");

// The columns of a detailed report line that identify the log row, as the CSV shows them.
QString RowKey(const QString& stamp, const QString& registerCode, const QString& operation,
               const QString& operatorName) {
    // A key looks like "11/03/2024 10:00:00|0003|001|SAN_CXA|Ana". The branch is the constant, not
    // a value read from the row, so SavedRows checks the branch column by itself.
    return QStringList{stamp, branch, registerCode, operation, operatorName}.join(QLatin1Char('|'));
}

// The fields of one CSV line, between ';' and unquoted ("" inside quotes is one quote).
QStringList SplitCsvLine(const QString& line) {
    // Group 1 is the field, group 2 its separator, empty at the end of the line. The line
    // a;"x;""y""" gives two fields, a and x;"y", because the quoted alternative is tried first and
    // takes the inner semicolon along.
    static const QRegularExpression field(QStringLiteral("(\"(?:[^\"]|\"\")*\"|[^;]*)(;|$)"));
    QStringList fields;
    for (auto match = field.globalMatch(line); match.hasNext();) {
        const auto piece = match.next();
        QString text = piece.captured(1);
        if (text.startsWith(QLatin1Char('"')))
            text = text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        fields << text;
        // Without this stop the matcher would find one more empty match at the end of the line and
        // add a field that is not there. A line ending in ';' still gets its last, empty field.
        if (piece.captured(2).isEmpty())
            break;
    }
    return fields;
}

// A branch and two of its registers picked in the real lookups, all the operations, a few
// days typed into the date edits, then the detailed report saved through the save dialog.
struct ReportEndToEnd : ReportScreen {
    QDate start;
    QDate end;
    QStringList pickedRegisters;

    // A failed ASSERT returns from this method only, so callers must look at HasFatalFailure
    // before going on.
    void ChooseFilters() {
        // Both ends count, so this is four days: with a lastDay of 20/03, from 14/03 to 17/03. The
        // last three days stay outside the period.
        start = lastDay.addDays(-6);
        end = lastDay.addDays(-3);
        // The PDF half of the test calls this again on the same fixture object; keys kept from the
        // first call would break the comparison with stCaixa.
        pickedRegisters.clear();
        ChooseLayout(0);
        Pick(screen->rbtListaFilial);
        QStringList branches;
        // The answer is set up before the click that opens the lookup.
        AnswerNextLookup(&branches, [](int, const QString& code) { return code == branch; });
        Click(screen->btnFilial);
        Reactivate();
        ASSERT_TRUE(branches.contains(branch)) << branches.join('|');
        ASSERT_EQ(stFilial, branch);

        Pick(screen->rbtListaCaixa);
        QStringList registers;
        AnswerNextLookup(
            &registers, [](int row, const QString&) { return row == 1 || row == 3; }, 2);
        Click(screen->btnCaixa);
        Reactivate();
        // Guards the indexes below. Rows count from 0, so the second and fourth registers are
        // picked and the ones before each are left out.
        ASSERT_EQ(registers.size(), 4) << registers.join('|');
        // The lookup's text may hold spaces where the filter has none: "0003 002" becomes 0003002,
        // four digits of branch and then the register.
        for (const QString& listed : {registers[1], registers[3]})
            pickedRegisters << QString(listed).remove(QLatin1Char(' '));
        ASSERT_EQ(stCaixa, pickedRegisters.join(','));
        ASSERT_TRUE(screen->rbtTodasPermissao->isChecked());
        EnterPeriod(start, end);
    }

    // This and the helpers below return values, and gtest's ASSERT macros work only in void
    // functions, hence EXPECT.
    QString BranchName() {
        QSqlQuery query(dataModule.adcGeral->Database());
        EXPECT_TRUE(
            query.exec(QStringLiteral("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '%1'").arg(branch)));
        return query.next() ? query.value(0).toString() : QString();
    }
    // The picked registers as the heading names them: branch and register, and the name.
    QStringList NamedRegisters() {
        QStringList named;
        QSqlQuery query(dataModule.adcGeral->Database());
        for (const QString& key : std::as_const(pickedRegisters)) {
            query.prepare(QStringLiteral("SELECT NMCAIXA FROM CAIXA WHERE CDFILIAL || CDCAIXA = ?"));
            query.addBindValue(key);
            EXPECT_TRUE(query.exec() && query.next()) << key;
            // The key 0003002 splits into 0003/002. The order of picking is kept, since the PDF
            // check looks for the names as one joined line.
            named << QStringLiteral("%1/%2 – %3").arg(key.left(4), key.mid(4), query.value(0).toString());
        }
        return named;
    }

    // The rows that pass the filters, read apart from the layout's text: the register keys
    // compared whole, the period compared by day.
    QStringList ExpectedRows() {
        QSqlQuery query(dataModule.adcGeral->Database());
        // The first ten characters of a stamp are its day, so a row at 23:59:59 on the end date is
        // still inside. The id settles the order of rows with equal stamps.
        query.prepare(QStringLiteral("SELECT DTCTRLACES, CDCAIXA, IDCTRLACES, NMOPERADOR FROM LOGCTRLACES"
                                     " WHERE CDFILIAL = ? AND CDFILIAL || CDCAIXA IN (?, ?) AND "
                                     "substr(DTCTRLACES, 1, 10) BETWEEN ? AND ?"
                                     " ORDER BY DTCTRLACES, IDLOGCTRLACES"));
        // The values must follow the order of the question marks: branch, two register keys,
        // start, end.
        for (const QVariant& value :
             {QVariant(branch), QVariant(pickedRegisters.value(0)), QVariant(pickedRegisters.value(1)),
              QVariant(start.toString(Qt::ISODate)), QVariant(end.toString(Qt::ISODate))})
            query.addBindValue(value);
        EXPECT_TRUE(query.exec());
        QStringList rows;
        while (query.next()) {
            const QDateTime stamp =
                QDateTime::fromString(query.value(0).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            rows << RowKey(stamp.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), query.value(1).toString(),
                           query.value(2).toString(), query.value(3).toString());
        }
        return rows;
    }

    QStringList SavedRows(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        QString text = QString::fromUtf8(file.readAll());
        // A byte order mark left in the text would become part of the first heading, and its
        // column would not be found.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            return {};
        const QStringList headings = SplitCsvLine(lines.takeFirst());
        // Columns are found by heading, so their order in the file does not matter. A missing one
        // gives -1, for which fields.value returns an empty string.
        const auto column = [&](const char* heading) {
            return headings.indexOf(QString::fromUtf8(heading));
        };
        const qsizetype stamp = column("Data/hora"), branchColumn = column("Filial"),
                        registerColumn = column("Caixa"), operation = column("Função"),
                        operatorName = column("Operador");
        EXPECT_TRUE(stamp >= 0 && branchColumn >= 0 && registerColumn >= 0 && operation >= 0 &&
                    operatorName >= 0)
            << headings.join('|');
        QStringList rows;
        for (const QString& line : lines) {
            const QStringList fields = SplitCsvLine(line);
            EXPECT_EQ(fields.value(branchColumn), branch) << line;
            rows << RowKey(fields.value(stamp), fields.value(registerColumn), fields.value(operation),
                           fields.value(operatorName));
        }
        return rows;
    }
};

TEST_F(ReportEndToEnd, ThePickedBranchRegistersAndPeriodGiveTheSameRowsInCsvAndPdf) {
    ChooseFilters();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList expected = ExpectedRows();
    // At least two rows, so that comparing the order means something and the first and last
    // differ.
    ASSERT_GT(expected.size(), 1);

    const QString csv = folder.filePath(QStringLiteral("log.csv"));
    ASSERT_TRUE(SaveAs(csv));
    EXPECT_EQ(SavedRows(csv), expected);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    REQUIRE_OR_SKIP(!pdftotext.isEmpty(), "pdftotext não está instalado");
    // The same choices again on a screen opened anew, as a user would for a second file.
    TearDown();
    Open();
    ChooseFilters();
    ASSERT_FALSE(HasFatalFailure());
    const QString pdf = folder.filePath(QStringLiteral("log.pdf"));
    ASSERT_TRUE(SaveAs(pdf));
    QProcess process;
    // The final "-" sends the text to standard output, and -layout keeps the words of a line side
    // by side.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const QString dateFormat = QStringLiteral("dd/MM/yyyy");
    for (const QString& line :
         {QStringLiteral("Log Controle de Acesso"), QStringLiteral("Log detalhado"),
          QStringLiteral("Período: %1 a %2").arg(start.toString(dateFormat), end.toString(dateFormat)),
          QStringLiteral("Filial: %1 – %2").arg(branch, BranchName()),
          QStringLiteral("Caixa: ") + NamedRegisters().join(QStringLiteral(", ")),
          QStringLiteral("Função: todas")})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.left(800);
    // Every row's time stamp is on the pages, and no other day's.
    const qsizetype stamps =
        text.count(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")));
    // The pattern needs a time with seconds right after the date, so the dates of the period line
    // are not counted.
    EXPECT_EQ(stamps, expected.size());
    for (const QString& row : {expected.first(), expected.last()})
        EXPECT_TRUE(text.contains(row.section(QLatin1Char('|'), 0, 0))) << row;
}

} // namespace
