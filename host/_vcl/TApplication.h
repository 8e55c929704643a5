#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <type_traits>

#include <QMdiArea>
#include <QMdiSubWindow>
class TForm;
class THelpSystem;

enum class TCursor { crDefault, crHourGlass };

// The application object: it creates every screen and owns it, holds the application-wide
// mouse cursor and runs the help system. The host creates one at start; `Application`
// names it.
class TApplication : public QObject {
    Q_OBJECT
public:
    explicit TApplication(QObject* parent = nullptr);
    ~TApplication() override;

    // The host's multiple-document frame, which receives the forms that are MDI children.
    void SetMdiArea(QMdiArea* area);
    QMdiArea* MdiArea() const { return mdiArea_; }

    // Creates a form of class T, owned by the application: the form's construction and its
    // creation step run, then it is placed (in the MDI frame for an MDI child) and shown.
    // A failure of construction or creation destroys the form and goes on to the caller;
    // so does a failure of a handler that showing the form runs.
    template <class T> T* CreateForm() {
        static_assert(std::is_base_of_v<TForm, T>);
        T* form = new T();
        Adopt(form);
        return form;
    }
    void Adopt(TForm* form);
    QList<TForm*> Forms() const;
    // The form the user works in: the active MDI child, else the active window when it is a
    // form; nullptr when neither.
    TForm* ActiveForm() const;
    // Destroys every form without running its close step; the host does this at exit,
    // before the packages whose code the forms run are unloaded.
    void DestroyForms();

    void SetCursor(TCursor cursor);
    TCursor Cursor() const;

    // The program's name as the user reads it, for the main window and for a message that no
    // screen owns; the program's own name (QCoreApplication::applicationName) until set. Only
    // those windows carry it: Qt would add an application display name to the title of every
    // window, so the program sets none, and a screen's lookups and messages keep their titles.
    QString Title() const;
    void SetTitle(const QString& title) { title_ = title; }

    void SetHelpFolders(const QStringList& folders);
    // Opens the help for a help file and a context number; raises Exception with a clear
    // message when either is unknown.
    void HelpContext(const QString& helpFile, int context);
    THelpSystem& Help() { return *help_; }

signals:
    void FormsChanged();

private:
    void OnSubWindowActivated(QMdiSubWindow* window);

    QPointer<QMdiArea> mdiArea_;
    struct TAdoptedForm {
        const QObject* identity;
        QPointer<TForm> form;
    };
    QList<TAdoptedForm> forms_;
    QPointer<TForm> lastActivated_;
    QString title_;
    std::unique_ptr<THelpSystem> help_;
};

extern TApplication* Application;

// The title of a message that no screen owns: the application object's, or the program's own
// name while there is none.
QString ApplicationTitle();

// The busy cursor while it lives; the default cursor again when it goes, whatever failed.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
