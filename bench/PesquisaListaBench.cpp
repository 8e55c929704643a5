// Times the multi-select lookup over 100,000 rows of an in-memory table, driven through its
// widgets as a user would: opening, select all, a search typed key by key, select none on
// the rows it shows, OK and the writing of the result. Prints the times and the peak memory.

#include "_db/ClientDataSet.h"
#include "_db/DataSource.h"
#include "_db/StringField.h"
#include "_mrv/Pesqlista.h"
#include "_vcl/TGuardedApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int rowCount = 100000;

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void Report(const char* step, double milliseconds) {
    std::printf("%-44s %9.1f ms   peak %ld MB\n", step, milliseconds, PeakMegabytes());
}

// Runs `step`, lets the dialog repaint, and prints how long both took.
template <typename Step> void Measure(const char* name, Step&& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    QApplication::processEvents();
    Report(name, static_cast<double>(clock.nsecsElapsed()) / 1e6);
}

void Fill(TClientDataSet& table) {
    auto* code = new TStringField(&table, "CDCLIENTE", 6);
    code->setDisplayLabel("Código");
    auto* name = new TStringField(&table, "NMCLIENTE", 30);
    name->setDisplayLabel("Nome");
    auto* city = new TStringField(&table, "NMCIDADE", 20);
    city->setDisplayLabel("Cidade");
    const QStringList cities = {"São Paulo", "Rio de Janeiro", "Belo Horizonte", "Curitiba", "Salvador",
                                "Recife",    "Porto Alegre",   "Florianópolis",  "Goiânia",  "Belém"};
    table.CreateDataSet();
    for (int i = 1; i <= rowCount; ++i) {
        table.Append();
        code->setAsString(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        name->setAsString(QStringLiteral("Cliente %1").arg(i));
        city->setAsString(cities[i % cities.size()]);
        table.Post();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication app(argc, argv);
    std::printf("PesquisaLista, %d rows of three visible columns\n", rowCount);
    Report("start", 0);

    TClientDataSet table;
    Measure("fill the table (Append/Post)", [&] { Fill(table); });
    TDataSource source;
    source.setDataSet(&table);

    QElapsedTimer clock;
    QString result = QStringLiteral("000001,000002,050000");
    int shownAfterSearch = -1;
    // Watches for the dialog on every turn of its loop, so that the opening time is not
    // rounded up to a timer's period.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        watch.stop();
        Report("open the dialog (3 codes checked on entry)", static_cast<double>(clock.nsecsElapsed()) / 1e6);
        auto* search = dialog->findChild<QLineEdit*>("edtPesquisa");
        auto* list = dialog->findChild<QTableView*>("grdLista");
        Measure("select all", [&] { dialog->findChild<QPushButton*>("btnTodos")->click(); });
        Measure("search: type \"9\" (first search)", [&] { QTest::keyClick(search, Qt::Key_9); });
        Measure("search: type \"9\" (\"99\")", [&] { QTest::keyClick(search, Qt::Key_9); });
        Measure("search: type \"9\" (\"999\")", [&] { QTest::keyClick(search, Qt::Key_9); });
        shownAfterSearch = list->model()->rowCount();
        Measure("select none on the search", [&] { dialog->findChild<QPushButton*>("btnNenhum")->click(); });
        std::printf("  %s\n", qPrintable(dialog->findChild<QLabel*>("lblSelecionados")->text()));
        Measure("clear the search", [&] { search->clear(); });
        clock.restart();
        dialog->findChild<QPushButton*>("btnOK")->click();
    });

    watch.start();
    clock.start();
    Pesqlista::PesquisaLista(&source, "CDCLIENTE", "Clientes", false, result);
    Report("OK and write the result", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    std::printf("rows shown by the search \"999\": %d\n", shownAfterSearch);
    std::printf("result: %lld characters, %lld codes\n", static_cast<long long>(result.size()),
                static_cast<long long>(result.isEmpty() ? 0 : result.count(',') + 1));
    Report("end", 0);
    return 0;
}
