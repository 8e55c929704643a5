#pragma once

#include "_rtl/PackageLoader.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QMenu;

// The host's multiple-document main window. Its menus offer one entry per screen that a
// loaded package offers; choosing an entry calls the package's entry routine.
class THostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit THostMainWindow(TPackageLoader& loader, QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return mdiArea_; }

    // Calls the entry routine of the screen a package offers: the first one, or the one
    // with this caption. Raises Exception when the package or the screen is unknown.
    void OpenScreen(const QString& package, const QString& caption = QString());

    // Tells the user, once and without stopping the program, which packages were refused.
    void ShowLoadProblems(const QList<TPackageProblem>& problems);

    // Builds the menus of screens from the packages loaded now.
    void RebuildScreenMenus();

    void SetDatabaseDescription(const QString& description);
    // On a demonstration database the title and the status bar say so, where nobody can miss it.
    void SetDemonstration(bool demonstration);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* MenuNamed(const QString& title);

    TPackageLoader& loader_;
    QMdiArea* mdiArea_;
    QMenu* windowMenu_;
    QList<QMenu*> screenMenus_;
    QLabel* databaseLabel_ = nullptr;
    QLabel* demonstrationLabel_ = nullptr;
};
