#pragma once

#include <QPointer>
#include <QWidget>

#include <QMdiArea>
#include <QMdiSubWindow>

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TFormStyle { fsNormal, fsMDIChild };
enum class TBorderStyle { bsSizeable, bsSingle };

// A screen of the suite. Forms are created and owned by the application object
// (TApplication::CreateForm); a derived form sets its settings in its constructor and reacts
// to its creation, activation and close through the overridable steps below.
class TForm : public QWidget {
    Q_OBJECT
    friend class TApplication;

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style) { formStyle_ = style; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }
    // The client area; with a single-line border the user cannot change it.
    void SetClientSize(int width, int height);
    // Where the form first appears, relative to the MDI frame (or the screen).
    void SetInitialPosition(int left, int top);

    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& file) { helpFile_ = file; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // Shows the form and brings it to the front. A failure of a handler that this runs (the
    // activation step) goes on to the caller.
    void Show();
    // Closes the form as the user would: its close step decides what happens.
    void Close();
    // The MDI sub-window that frames the form, when it is an MDI child.
    QMdiSubWindow* SubWindow() const { return subWindow_; }

protected:
    // Run once, after construction, before the form is shown.
    virtual void DoCreate() {}
    // Run each time the form becomes the active form.
    virtual void DoActivate() {}
    // Run when the user closes the form; `action` comes in with the platform's default
    // (minimise for an MDI child, hide otherwise) and says what happens to the form.
    virtual void DoClose(TCloseAction& action) { Q_UNUSED(action); }

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RunCreate() { DoCreate(); }
    void RunActivate();
    void Place(QMdiArea* area);
    void DestroyNow();

    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    QSize clientSize_;
    QPoint initialPosition_{-1, -1};
    QString helpFile_;
    int helpContext_ = 0;
    QPointer<QMdiSubWindow> subWindow_;
};
