/*
 * Lets the user check rows of a data set in a searchable table, and trades those checks with the
 * caller as one text of key codes. The checks live in the model: the search box, clicks, Space and
 * the two bulk buttons only call it, and its count signal brings the label up to date. CheckCodes
 * turns a code list into checks and CheckedCodes turns the checks back into a list. An event
 * filter joins the search box and the table, so arrows go down into the rows and typing goes back
 * to the search. The data set is read through a plain pointer throughout, so it must outlive the
 * dialog's use.
 */
#include "TPesquisaListaDialog.h"

#include "Pesqlista.h"
#include "TDataSetCheckModel.h"
#include "_db/DataSet.h"
#include "_db/Field.h"
#include "_vcl/EventBoundary.h"
#include "_vcl/Events.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

// The order of the steps matters: BuildLayout makes the widgets the others use and gives the table
// its model, without which SizeColumns would find no columns to size. The count is shown once by
// hand, as no signal has come from the model yet.
TPesquisaListaDialog::TPesquisaListaDialog(const TDataSet* dataSet, int keyFieldIndex, const QString& title,
                                           QWidget* parent)
    : QDialog(parent)
    , dataSet_(dataSet)
    , keyFieldIndex_(keyFieldIndex)
    , model_(new TDataSetCheckModel(dataSet, this)) {
    setWindowTitle(title);
    BuildLayout();
    BindEvents();
    SizeColumns();
    ShowCheckedCount();
    edtPesquisa_->setFocus();
}

void TPesquisaListaDialog::BuildLayout() {
    edtPesquisa_ = new QLineEdit(this);
    edtPesquisa_->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa_->setClearButtonEnabled(true);
    auto* lblPesquisa = new QLabel(QStringLiteral("&Pesquisar:"), this);
    lblPesquisa->setBuddy(edtPesquisa_);

    grdLista_ = new QTableView(this);
    grdLista_->setObjectName(QStringLiteral("grdLista"));
    grdLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking from cell to cell.
    grdLista_->setTabKeyNavigation(false);
    grdLista_->setWordWrap(false);
    grdLista_->setAlternatingRowColors(true);
    // Rows of one fixed height: the view then never measures the rows, however many. Set
    // before the model comes, since the header goes through every row when its default changes.
    grdLista_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdLista_->verticalHeader()->setDefaultSectionSize(grdLista_->fontMetrics().height() + 6);
    grdLista_->verticalHeader()->hide();
    grdLista_->setModel(model_);
    grdLista_->horizontalHeader()->setStretchLastSection(true);
    grdLista_->horizontalHeader()->setHighlightSections(false);

    lblSelecionados_ = new QLabel(this);
    lblSelecionados_->setObjectName(QStringLiteral("lblSelecionados"));
    btnTodos_ = new QPushButton(QStringLiteral("Marcar &todos"), this);
    btnTodos_->setObjectName(QStringLiteral("btnTodos"));
    btnTodos_->setToolTip(QStringLiteral("Marca todos os registros mostrados pela pesquisa"));
    btnNenhum_ = new QPushButton(QStringLiteral("Desmarcar to&dos"), this);
    btnNenhum_->setObjectName(QStringLiteral("btnNenhum"));
    btnNenhum_->setToolTip(QStringLiteral("Desmarca todos os registros mostrados pela pesquisa"));
    btnOK_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    // Enter is OK wherever the focus is, even on another button.
    for (QPushButton* button : {btnTodos_, btnNenhum_, btnCancelar_})
        button->setAutoDefault(false);
    btnOK_->setDefault(true);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblPesquisa);
    searchRow->addWidget(edtPesquisa_, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnTodos_);
    buttonRow->addWidget(btnNenhum_);
    buttonRow->addWidget(lblSelecionados_, 1);
    buttonRow->addWidget(btnOK_);
    buttonRow->addWidget(btnCancelar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(grdLista_, 1);
    layout->addLayout(buttonRow);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(edtPesquisa_, grdLista_);
    setTabOrder(grdLista_, btnTodos_);
    setTabOrder(btnTodos_, btnNenhum_);
    setTabOrder(btnNenhum_, btnOK_);
    setTabOrder(btnOK_, btnCancelar_);
}

void TPesquisaListaDialog::BindEvents() {
    connect(edtPesquisa_, &QLineEdit::textChanged, this,
            [this](const QString& text) { EventBoundary::Handle([&] { model_->Search(text); }); });
    connect(grdLista_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A click on a value only makes its row current; the check turns over only from its own
        // column.
        if (index.column() == TDataSetCheckModel::CheckColumn)
            EventBoundary::Handle([&] { model_->Toggle(index.row()); });
    });
    connect(model_, &TDataSetCheckModel::CheckedCountChanged, this, [this] { ShowCheckedCount(); });
    Events::BindClick(btnTodos_, [this](QObject*) { model_->SetShownChecked(true); });
    Events::BindClick(btnNenhum_, [this](QObject*) { model_->SetShownChecked(false); });
    Events::BindClick(btnOK_, [this](QObject*) { accept(); });
    Events::BindClick(btnCancelar_, [this](QObject*) { reject(); });
    // The filter sees the keys of both widgets before they do; eventFilter tells them apart by the
    // watched object.
    edtPesquisa_->installEventFilter(this);
    grdLista_->installEventFilter(this);
}

void TPesquisaListaDialog::SizeColumns() {
    // From the fields' display widths, as the data set declares them: measuring the values
    // would read every row.
    QHeaderView* header = grdLista_->horizontalHeader();
    const QFontMetrics metrics = grdLista_->fontMetrics();
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 16;
    header->setSectionResizeMode(TDataSetCheckModel::CheckColumn, QHeaderView::Fixed);
    header->resizeSection(TDataSetCheckModel::CheckColumn, checkWidth);
    int total = checkWidth;
    // Starts at 1 because FieldIndexOf takes no check column. With an average character of 7
    // pixels, a display width of 30 and the label "Nome", the column gets 30 * 7 + 16 = 226
    // pixels; 60 characters would give 436 and are held to 400.
    for (int column = 1; column < model_->columnCount(); ++column) {
        const TField* field = dataSet_->Fields()[model_->FieldIndexOf(column)];
        const int characters = std::max<int>(field->DisplayWidth(), field->DisplayLabel().size());
        const int width = std::min(metrics.averageCharWidth() * characters + 16, 400);
        header->resizeSection(column, width);
        total += width;
    }
    // A check column of 29 and one column of 226 make 255 + 60 = 315, which is raised to the least
    // width, 420.
    resize(std::clamp(total + 60, 420, 900), 440);
}

void TPesquisaListaDialog::ShowCheckedCount() {
    // Out of every row of the list, not only those a search shows: the checks of hidden rows count.
    lblSelecionados_->setText(
        QStringLiteral("%1 de %2 selecionados").arg(model_->CheckedCount()).arg(dataSet_->RowCount()));
}

// Codes are compared whole and exactly with the key's text, so "1" does not check row "12". Codes
// that no row holds are passed over.
void TPesquisaListaDialog::CheckCodes(const QString& codeList) {
    // Empty parts are dropped, so a doubled or trailing separator cannot match rows whose key is
    // blank.
    const QStringList codeTexts = codeList.split(Pesqlista::CodeListSeparator, Qt::SkipEmptyParts);
    const QSet<QString> codes(codeTexts.begin(), codeTexts.end());
    // An empty list leaves the checks as they are.
    if (codes.isEmpty())
        return;
    model_->CheckRowsWhere(
        [&](int row) { return codes.contains(dataSet_->ValueAt(row, keyFieldIndex_).toString()); });
}

// The codes come in the data set's order, not in that of the list given to CheckCodes, and include
// rows hidden by the search. Checked rows that share a key repeat it; with no row checked the
// result is empty.
QString TPesquisaListaDialog::CheckedCodes() const {
    QStringList codes;
    for (int row : model_->CheckedRows())
        codes.append(dataSet_->ValueAt(row, keyFieldIndex_).toString());
    return codes.join(Pesqlista::CodeListSeparator);
}

// True keeps the key from the watched widget; false lets the widget handle it as usual.
bool TPesquisaListaDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (watched == edtPesquisa_)
            return MoveIntoList(event);
        if (watched == grdLista_)
            return ListKey(event);
    }
    return QDialog::eventFilter(watched, event);
}

bool TPesquisaListaDialog::MoveIntoList(QEvent* event) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_PageDown && key != Qt::Key_PageUp)
        return false;
    // Asked before the list takes the focus, which makes a first row current by itself: the
    // first arrow lands on the first row, the next ones move on from there.
    const bool hadCurrent = grdLista_->currentIndex().isValid();
    grdLista_->setFocus(Qt::OtherFocusReason);
    // With no row shown the key is still used up, and only the focus moves.
    if (model_->rowCount() == 0)
        return true;
    // The event sent passes through eventFilter again, now as the table's: ListKey declines it, an
    // arrow having no text, and the table moves. From row 4, Down goes to row 5.
    if (hadCurrent)
        QApplication::sendEvent(grdLista_, event);
    else
        grdLista_->setCurrentIndex(model_->index(0, TDataSetCheckModel::CheckColumn));
    return true;
}

bool TPesquisaListaDialog::ListKey(QEvent* event) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Such combinations stay commands of the table or the dialog, as a button's Alt letter, and
    // never become search text.
    if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Tested before typing, since a space is printable too and would go to the search. It is used
    // up even when no row is current.
    if (keyEvent->key() == Qt::Key_Space) {
        const QModelIndex current = grdLista_->currentIndex();
        if (current.isValid())
            EventBoundary::Handle([&] { model_->Toggle(current.row()); });
        return true;
    }
    const QString text = keyEvent->text();
    // Backspace is named by its key because its text is a control character. Enter and Tab carry
    // control characters as well, so they are not taken for typing.
    const bool typing = keyEvent->key() == Qt::Key_Backspace || (!text.isEmpty() && text.at(0).isPrint());
    if (!typing)
        return false;
    // This focus reason does not select the text already there, so a "c" typed after "ab" adds to
    // the search instead of replacing it. The event sent on meets MoveIntoList, which lets it
    // through to the edit.
    edtPesquisa_->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(edtPesquisa_, event);
    return true;
}
