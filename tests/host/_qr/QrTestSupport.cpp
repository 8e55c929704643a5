/*
 * Sets up the report tests' surroundings and gives them tools to inspect what a run produced. The
 * fixtures build on each other: the folder and settings come first, then the demo database, then
 * the data module opened from those settings, and last the sample layout that the runner is
 * pointed at. The PDF helpers run external programs, and the images they yield are made for
 * Difference to compare byte by byte.
 */
#include "QrTestSupport.h"

#include "_ger/DemoDatabase.h"
#include "_ger/SqlCommand.h"
#include "_rtl/PackageRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

void QrFolderTest::SetUp() {
    ASSERT_TRUE(QDir().mkpath(PathIn(QStringLiteral("reports"))));
    // Both paths go into one call of arg, which fills them in a single pass, so a "%2" inside the
    // first path would not be replaced.
    WriteSettings(QStringLiteral("database=%1\n[reports]\nfolder=%2\n")
                      .arg(PathIn(QStringLiteral("demo.db")), PathIn(QStringLiteral("reports"))));
}

QString QrFolderTest::WriteLayout(const QString& reportCode, const QString& fileName,
                                  const QByteArray& json) const {
    const QString folder = PathIn(QStringLiteral("reports/") + reportCode);
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString path = folder + '/' + fileName;
    WriteBytes(path, json);
    return path;
}

void WriteDemoDatabaseWithLog(const QString& path) {
    // A package of the tests' own brings the log, as the module does in the program.
    TLibModule package;
    package.name = QStringLiteral("qrteste");
    // The package must be registered while the database is written, since that is when its log is
    // taken in; it is removed right after so that later tests do not see it.
    TPackageRegistry::Instance().Register(package);
    TDemoDatabase::Write(path);
    TPackageRegistry::Instance().Unregister(package.name);
}

void QrRunTest::SetUp() {
    QrFolderTest::SetUp();
    // The database file has to exist before the data module opens it from the settings that the
    // base class wrote.
    WriteDemoDatabaseWithLog(PathIn(QStringLiteral("demo.db")));
    dataModule.OpenFromSettings();
    WriteLayout(QStringLiteral("LogTeste"), QStringLiteral("01-log-por-filial.json"),
                ReadBytes(QStringLiteral(QR_SAMPLE_REPORTS "/LogTeste/01-log-por-filial.json")));
    runner.SetReportCode(QStringLiteral("LogTeste"));
    runner.SetTitle(QStringLiteral("Log Controle de Acesso"));
}

void QrRunTest::FilterBranches(const QString& branchList, int days) {
    // The handler runs later, when the runner asks for its parameters, so it copies the list and
    // the days rather than referring to them.
    runner.BeforeGetQueryParams = [branchList, days](TParams& params, bool&) {
        params.ParamByName(QStringLiteral("P_CDFILIAL")).setAsString(branchList);
        // "T" asks for every branch and goes with an empty list; the registers below are always
        // asked for that way.
        params.ParamByName(QStringLiteral("P_TCDFILIAL")).setAsString(branchList.isEmpty() ? "T" : "");
        params.ParamByName(QStringLiteral("P_CDCAIXA")).setAsString(QString());
        params.ParamByName(QStringLiteral("P_TCDCAIXA")).setAsString(QStringLiteral("T"));
        params.ParamByName(QStringLiteral("P_DATAINI")).setAsDate(QDate::currentDate().addDays(-days));
        params.ParamByName(QStringLiteral("P_DATAFIN")).setAsDate(QDate::currentDate());
    };
}

int QrRunTest::CountLogRows(const QString& branchList, int days) const {
    TParams params;
    params.CreateParam(ftString, QStringLiteral("LISTA")).setAsString(branchList);
    params.CreateParam(ftDate, QStringLiteral("INICIO")).setAsDate(QDate::currentDate().addDays(-days));
    // INSTR looks for the branch code anywhere in the list, so a list "01,02" lets through rows of
    // 01 and of 02. There is no upper date, while the filter ends today: the two counts agree as
    // long as the log holds nothing later.
    QSqlQuery query =
        SqlCommand::Open(QStringLiteral("SELECT COUNT(*) FROM LOGCTRLACES WHERE DTCTRLACES >= :INICIO"
                                        " AND (:LISTA = '' OR INSTR(:LISTA, CDFILIAL) <> 0)"),
                         params);
    EXPECT_TRUE(query.next());
    return query.value(0).toInt();
}

QStringList FilesIn(const QString& folder) {
    // Hidden files are listed too, so a temporary file with a leading dot does not escape a test
    // that looks for leftovers.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int PdfPageCount(const QByteArray& pdf) {
    // The lookahead keeps "/Type/Pages", the page tree, from counting as a page. Page objects
    // inside compressed streams would not be seen.
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page(?![a-zA-Z]))"));
    int count = 0;
    for (auto match = page.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); match.next())
        ++count;
    return count;
}

bool ToolInstalled(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool PdfToTextInstalled() {
    return ToolInstalled(QStringLiteral("pdftotext"));
}

TToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished) << program.toStdString();
    TToolRun run;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    // The exit code stays -1 when the program did not start, crashed or ran past the minute, so it
    // cannot be mistaken for a result of its own.
    if (finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

QString PdfText(const QString& path, const QString& option) {
    if (!PdfToTextInstalled())
        return QString();
    QProcess process;
    // The final "-" sends the text to standard output. Error output is not merged in here, so
    // warnings do not mix with the text.
    process.start(QStringLiteral("pdftotext"), {option, path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QImage PdfPageImage(const QString& path, int page, int dpi) {
    const QString prefix = path + QStringLiteral("-pagina%1").arg(page);
    // First and last page are the same, and -singlefile keeps the page number out of the file
    // name, which is why the exact name can be read below.
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), QStringLiteral("-gray"),
             QStringLiteral("-singlefile"), path, prefix});
    const QImage image(prefix + QStringLiteral(".pgm"));
    QFile::remove(prefix + QStringLiteral(".pgm"));
    // One byte per pixel is what Difference reads. If nothing was drawn the image is null and
    // stays so.
    return image.convertToFormat(QImage::Format_Grayscale8);
}

TPixelDifference Difference(const QImage& a, const QImage& b) {
    // The defaults returned here, 255 and 1, mean wholly different. A null b beside a drawn a is
    // caught by the sizes.
    if (a.isNull() || a.size() != b.size())
        return {};
    double total = 0;
    qint64 far = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Rows are fetched one at a time because their bytes may be padded at the end.
        const uchar* left = a.constScanLine(y);
        const uchar* right = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            const int difference = std::abs(int(left[x]) - int(right[x]));
            total += difference;
            // Adds one for a difference above 64; exactly 64 does not count. Two pixels that
            // differ by 0 and 100 give a mean of 50 and a share of 0.5.
            far += difference > 64;
        }
    }
    const double pixels = double(a.width()) * a.height();
    return {total / pixels, double(far) / pixels};
}
