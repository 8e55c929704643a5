/*
 * Runs the host side of the package unload test behind plain C functions. One THost holds the
 * application object, the frame and the loader from ProbeStart to ProbeStop, and the functions
 * that reach the module or its screens need it to exist. The module's routine and variables are
 * looked up through the loader by name and its widgets by object name, so this library does not
 * link to the module. Texts and error reasons share one buffer.
 */
#include "ModuleHostProbe.h"

#include "_rtl/Exceptions.h"
#include "_rtl/PackageLoader.h"
#include "_rtl/PackageRegistry.h"
#include "_vcl/TApplication.h"
#include "_vcl/TForm.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
const QString module = QStringLiteral("Pkg_acl47100");

struct THost {
    TApplication application;
    std::unique_ptr<QMdiArea> frame = std::make_unique<QMdiArea>();
    std::unique_ptr<TPackageLoader> loader;
};
std::unique_ptr<THost> host;
// Backs every text the probe returns, so a pointer holds only until the next call that passes
// through keep or run.
QByteArray lastText;

const char* keep(const QString& text) {
    lastText = text.toUtf8();
    return lastText.constData();
}

// Turns an Exception into false and a message for ProbeError, so that it does not cross the C
// interface. A success clears the text, and no earlier reason lingers.
bool run(const std::function<void()>& step) {
    try {
        step();
        lastText.clear();
        return true;
    } catch (const Exception& e) {
        keep(e.Message());
        return false;
    }
}

// A variable of the form unit, found by its exported (mangled) name.
template <class T> T* moduleVariable(const char* mangledName) {
    // For a variable, Routine gives the address of the variable itself, so T must be its declared
    // type. It is looked up at each use because an address does not outlast an unload.
    return reinterpret_cast<T*>(host->loader->Routine(module, QString::fromLatin1(mangledName)));
}
} // namespace

void ProbeStart(const char* packagesFolder) {
    host = std::make_unique<THost>();
    host->frame->resize(900, 700);
    host->application.SetMdiArea(host->frame.get());
    host->frame->show();
    host->loader = std::make_unique<TPackageLoader>(QStringList{QString::fromUtf8(packagesFolder)});
}

void ProbeStop() {
    ProbeCloseScreens();
    // Takes the screens that are still there if the wait in ProbeCloseScreens ran out; they must
    // go before the packages whose code they run.
    host->application.DestroyForms();
    host->loader.reset();
    host.reset();
}

bool ProbeLoad(const char* package) {
    return run([&] { host->loader->Load(QString::fromUtf8(package)); });
}

bool ProbeUnload(const char* package) {
    return run([&] { host->loader->Unload(QString::fromUtf8(package)); });
}

const char* ProbeError() {
    return lastText.constData();
}

void ProbeIniProc() {
    reinterpret_cast<void (*)()>(host->loader->Routine(module, QStringLiteral("IniProc")))();
}

const char* ProbePickFirstOperation() {
    TForm* screen = host->application.Forms().value(0);
    if (!screen)
        return keep(QStringLiteral("(no screen)"));
    // The list choice comes first: with the filter on all the lookup button is disabled, and
    // click() does nothing on a disabled button.
    screen->findChild<QRadioButton*>(QStringLiteral("rbtListaPermissao"))->click();
    bool opened = false;
    // The lookup is modal: it is answered from inside its own event loop.
    QTimer::singleShot(0, [&opened] {
        QWidget* lookup = QApplication::activeModalWidget();
        if (!lookup)
            return;
        opened = true;
        QAbstractItemModel* rows = lookup->findChild<QTableView*>()->model();
        rows->setData(rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        lookup->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    screen->findChild<QAbstractButton*>(QStringLiteral("btnPermissao"))->click();
    return opened ? keep(*moduleVariable<QString>("_ZN12Cli_acl4710011stPermissaoE"))
                  : keep(QStringLiteral("(no lookup)"));
}

bool ProbeCloseScreens() {
    for (TForm* form : host->application.Forms())
        form->Close();
    // The five seconds cover all screens together. With none open the loop is skipped and the
    // result is true.
    const QDeadlineTimer deadline(5000);
    while (!host->application.Forms().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return host->application.Forms().isEmpty();
}

const char* ProbeModuleState() {
    auto text = [](const char* name) {
        return QStringLiteral("'%1'").arg(*moduleVariable<QString>(name));
    };
    return keep(QStringLiteral("frmLogCtrlAces=%1 boIdCriado=%2 boPrimVez=%3 stFilial=%4 stCaixa=%5 "
                               "stPermissao=%6")
                    .arg(*moduleVariable<void*>("_ZN12Cli_acl4710014frmLogCtrlAcesE") ? "set" : "null")
                    .arg(int(*moduleVariable<bool>("_ZN12Cli_acl4710010boIdCriadoE")))
                    .arg(int(*moduleVariable<bool>("_ZN12Cli_acl471009boPrimVezE")))
                    .arg(text("_ZN12Cli_acl471008stFilialE"), text("_ZN12Cli_acl471007stCaixaE"),
                         text("_ZN12Cli_acl4710011stPermissaoE")));
}

const char* ProbeRegisteredPackages() {
    QStringList names;
    for (const TLibModule& registered : TPackageRegistry::Instance().Modules())
        names << registered.name;
    // Sorting makes the text independent of the load order. Capitals sort before the underscore,
    // so Pkg_acl47100 precedes _db.
    names.sort();
    return keep(names.join(','));
}
