#pragma once

#include <QObject>
#include <QString>

class QWidget;
class QFileDialog;

// The save dialog: asks the user for the name of a file to write.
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

signals:
    // The dialog is open (tests and scripts fill it in from here).
    void Shown(QFileDialog* dialog);

private:
    QString filter_;
    QString selectedFilter_;
    QString fileName_;
    QString title_;
};
