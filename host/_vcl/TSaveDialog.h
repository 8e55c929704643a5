#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

// The save dialog: asks the user for the name of a file to write, in the desktop's own file
// dialog where the desktop has one, else in Qt's.
class TSaveDialog : public QObject {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* owner = nullptr);

    // File types as Qt writes them: "Arquivo PDF (*.pdf);;Planilha CSV (*.csv)".
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    // The type chosen last; the dialog opens on it.
    QString SelectedFilter() const { return selectedFilter_; }
    void SetSelectedFilter(const QString& filter) { selectedFilter_ = filter; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Shows the dialog; true when the user chose a file, whose name is then in FileName with
    // the chosen type's extension added when the user typed none.
    bool Execute(QWidget* parent);

    // The text made fit to be a file's name on any of the suite's systems: the characters that
    // one of them cannot hold in a name (/ \ : * ? " < > | and control characters) become "-",
    // and blanks and dots at the ends go.
    static QString ValidFileName(const QString& text);

    // For tests, and for the batch run of a report, which has no user: the next Execute, in any save
    // dialog, shows nothing and answers as the user would have, with `fileName` (the chosen type's
    // extension added when it has none); an empty name answers Cancel. What users get is unchanged: the
    // desktop's dialog, which a test cannot fill in.
    static void SetNextFileName(const QString& fileName);
    // Whether an answer set by SetNextFileName is still waiting for its dialog.
    static bool NextFileNamePending();
    static void ForgetNextFileName();

private:
    QString filter_;
    QString selectedFilter_;
    QString fileName_;
    QString title_;
};
