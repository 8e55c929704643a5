/*
 * Builds the main window around an MDI area, with fixed menus and, between them, menus of screens
 * made from the descriptions of the loaded packages. A chosen entry leads to OpenScreen, which
 * looks the routine up in the loader and calls it. The menus are a snapshot: after packages are
 * loaded or unloaded, RebuildScreenMenus must run again. The loader is kept by reference and must
 * outlive the window.
 */
#include "HostMainWindow.h"

#include "_ger/DBGeral.h"
#include "_rtl/Exceptions.h"
#include "_vcl/EventBoundary.h"
#include "_vcl/TApplication.h"
#include "_vcl/THelpSystem.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

THostMainWindow::THostMainWindow(TPackageLoader& loader, QWidget* parent)
    : QMainWindow(parent)
    , loader_(loader)
    , mdiArea_(new QMdiArea) {
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Retaguarda"));
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    resize(1024, 720);

    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    fileMenu->addAction(QStringLiteral("&Sair"), QKeySequence::Quit, this, &QWidget::close);

    // Made here but put on the bar further down; MenuNamed later uses its place there to insert
    // the screen menus before it.
    windowMenu_ = new QMenu(QStringLiteral("&Janela"), this);
    windowMenu_->addAction(QStringLiteral("&Cascata"), mdiArea_, &QMdiArea::cascadeSubWindows);
    windowMenu_->addAction(QStringLiteral("&Lado a lado"), mdiArea_, &QMdiArea::tileSubWindows);
    windowMenu_->addAction(QStringLiteral("&Fechar todas"), mdiArea_, &QMdiArea::closeAllSubWindows);

    QMenu* helpMenu = new QMenu(QStringLiteral("Aj&uda"), this);
    helpMenu->addAction(QStringLiteral("&Sobre"), this, [this] {
        QMessageBox::about(this, QStringLiteral("Retaguarda"),
                           QStringLiteral("Retaguarda\nPacotes carregados: %1")
                               .arg(loader_.LoadedPackages().join(QStringLiteral(", "))));
    });
    menuBar()->addMenu(windowMenu_);
    menuBar()->addMenu(helpMenu);
    // A part of the bar of its own, which the bar's passing messages (what a filter holds, while
    // it has the focus) cover for a while and give back.
    databaseLabel_ = new QLabel;
    databaseLabel_->setObjectName(QStringLiteral("databaseDescription"));
    statusBar()->addWidget(databaseLabel_, 1);
    // Comes last: the fixed menus must already be on the bar, both to give the insertion point and
    // to have their accelerator letters counted as taken.
    RebuildScreenMenus();
}

namespace {
// The text with an accelerator letter ("&Relatórios"), the first of its letters that no other
// entry of the same bar or menu has; a text that carries one already keeps it.
QString WithAccelerator(const QString& text, QString& taken) {
    // A '&' at the very end marks no letter, so such a text is treated as unmarked.
    const qsizetype marked = text.indexOf(QLatin1Char('&'));
    if (marked >= 0 && marked + 1 < text.size()) {
        taken += text.at(marked + 1).toLower();
        return text;
    }
    // With "aju" taken by Arquivo, Janela and Ajuda, "Auditoria" skips 'A' and 'u' and becomes
    // "Au&ditoria", leaving "ajud" taken. When no letter is free, the text stays without an
    // accelerator.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text.at(i).toLower();
        if (letter.isLetterOrNumber() && !taken.contains(letter)) {
            taken += letter;
            return text.left(i) + QLatin1Char('&') + text.mid(i);
        }
    }
    return text;
}

// The accelerator letters that the bar's entries hold.
QString TakenLetters(const QList<QAction*>& entries) {
    QString taken;
    // Called for what it adds to the taken letters; the text it returns is not needed.
    for (const QAction* entry : entries)
        WithAccelerator(entry->text(), taken);
    return taken;
}
} // namespace

// Finds or creates the menu with this title. Stored titles may have gained a '&', so it is
// stripped before comparing. Only screen menus are searched: a package that asks for "Arquivo"
// gets a menu of its own beside the fixed one.
QMenu* THostMainWindow::MenuNamed(const QString& title) {
    for (QMenu* menu : screenMenus_)
        if (QString(menu->title()).remove(QLatin1Char('&')) == title)
            return menu;
    QString taken = TakenLetters(menuBar()->actions());
    auto* menu = new QMenu(WithAccelerator(title, taken), this);
    menuBar()->insertMenu(windowMenu_->menuAction(), menu);
    screenMenus_.append(menu);
    return menu;
}

void THostMainWindow::RebuildScreenMenus() {
    // Deleting a menu also takes its entry off the bar and destroys the actions it owns, with
    // their connections.
    qDeleteAll(screenMenus_);
    screenMenus_.clear();
    for (const QString& package : loader_.LoadedPackages()) {
        for (const TScreenEntry& screen : loader_.Description(package).screens) {
            const QString menuTitle = screen.menu.isEmpty() ? QStringLiteral("Telas") : screen.menu;
            QMenu* menu = MenuNamed(menuTitle);
            // Counted afresh for each screen and from this menu alone, so the same letter may
            // serve in different menus.
            QString taken = TakenLetters(menu->actions());
            QAction* action = menu->addAction(WithAccelerator(screen.caption, taken));
            action->setObjectName(package + '.' + screen.entryRoutine);
            // Package and caption are captured by value, since the loop's variables are gone by
            // the time of the click. The routine is looked up only then, so no pointer into an
            // unloaded package is kept.
            connect(action, &QAction::triggered, this, [this, package, caption = screen.caption] {
                EventBoundary::Handle([&] { OpenScreen(package, caption); });
            });
        }
    }
}

void THostMainWindow::OpenScreen(const QString& package, const QString& caption) {
    if (!loader_.IsLoaded(package))
        throw Exception(QStringLiteral("O pacote \"%1\" não está carregado.").arg(package));
    const QList<TScreenEntry> screens = loader_.Description(package).screens;
    for (const TScreenEntry& screen : screens) {
        // An empty caption accepts the first screen; where two screens share a caption, the first
        // one listed is opened.
        if (!caption.isEmpty() && screen.caption != caption)
            continue;
        // The cast is unchecked: the exported routine must really have the signature of
        // TPackageProc.
        auto entry = reinterpret_cast<TPackageProc>(loader_.Routine(package, screen.entryRoutine));
        EventBoundary::Call([entry] { entry(); });
        return;
    }
    throw Exception(caption.isEmpty()
                        ? QStringLiteral("O pacote \"%1\" não oferece tela.").arg(package)
                        : QStringLiteral("O pacote \"%1\" não oferece a tela \"%2\".").arg(package, caption));
}

void THostMainWindow::ShowLoadProblems(const QList<TPackageProblem>& problems) {
    if (problems.isEmpty())
        return;
    QStringList lines;
    for (const TPackageProblem& problem : problems)
        lines << problem.message;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Retaguarda"),
                                QStringLiteral("Alguns pacotes não foram carregados; os demais funcionam "
                                               "normalmente."),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("loadProblems"));
    box->setDetailedText(lines.join('\n'));
    box->setInformativeText(lines.join('\n'));
    // The box is shown without waiting for an answer, so it outlives this method and has to delete
    // itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void THostMainWindow::SetDatabaseDescription(const QString& description) {
    databaseLabel_->setText(description);
}

void THostMainWindow::SetDemonstration(bool demonstration) {
    const QString program = QStringLiteral("Retaguarda");
    setWindowTitle(demonstration ? program + QStringLiteral(" - ") + TdtmDBGeral::DemonstrationMarking()
                                 : program);
    // The label is made the first time it is needed; later calls only show or hide it, so repeated
    // calls add no second one.
    if (demonstration && !demonstrationLabel_) {
        // A permanent part of the bar: the bar's passing messages never cover it.
        demonstrationLabel_ = new QLabel(TdtmDBGeral::DemonstrationMarking());
        demonstrationLabel_->setObjectName(QStringLiteral("demonstrationMarking"));
        demonstrationLabel_->setStyleSheet(QStringLiteral("QLabel { color: white; background: #b00000; "
                                                          "font-weight: bold; padding: 1px 8px; }"));
        statusBar()->addPermanentWidget(demonstrationLabel_);
    }
    if (demonstrationLabel_)
        demonstrationLabel_->setVisible(demonstration);
}

// The close is accepted whatever the screens do; nothing here keeps the window open. The host
// calls DestroyForms once more after its event loop ends, so that call must bear finding no forms
// left.
void THostMainWindow::closeEvent(QCloseEvent* event) {
    // The screens go before the packages whose code they run.
    Application->DestroyForms();
    if (QWidget* help = Application->Help().Window())
        help->close();
    event->accept();
}
