#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSet;
class TDataSetCheckModel;

// The multi-select lookup's dialog: a search box over a list of the data set's rows, each
// with a check, the count of checked rows, "select all" and "select none" for the rows the
// search shows, OK and Cancel. Made for keyboard use: the search box has the focus first, the
// arrows go on into the list, Space turns the current row's check over, a letter typed in the
// list goes on into the search, Enter is OK and Esc is Cancel.
class TPesquisaListaDialog : public QDialog {
    Q_OBJECT

public:
    // `keyFieldIndex` is the field whose values make the code list.
    TPesquisaListaDialog(const TDataSet* dataSet, int keyFieldIndex, const QString& title,
                         QWidget* parent = nullptr);

    // Checks the rows whose key is one of the codes in the code list.
    void CheckCodes(const QString& codeList);
    // The keys of the checked rows in the data set's order, as a code list.
    QString CheckedCodes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BindEvents();
    void SizeColumns();
    void ShowCheckedCount();
    // An arrow or page key typed in the search box moves in the list, which takes the focus.
    bool MoveIntoList(QEvent* event);
    // Space turns the current row over; other text typed in the list goes to the search box.
    bool ListKey(QEvent* event);

    const TDataSet* dataSet_;
    int keyFieldIndex_;
    TDataSetCheckModel* model_;
    QLineEdit* edtPesquisa_;
    QTableView* grdLista_;
    QLabel* lblSelecionados_;
    QPushButton* btnTodos_;
    QPushButton* btnNenhum_;
    QPushButton* btnOK_;
    QPushButton* btnCancelar_;
};
