#include "TfrmDadosGerRel.h"

#include "ui_TfrmDadosGerRel.h"

#include "CommandIcons.h"

#include "_mrv/Consiste.h"
#include "_mrv/TMessages.h"
#include "_qr/ReportDesignerDialog.h"
#include "_rtl/UserSettings.h"
#include "_vcl/EventBoundary.h"
#include "_vcl/Events.h"
#include "_vcl/SuiteFonts.h"
#include "_vcl/TSaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QShortcut>

namespace {
// The base screen's own texts.
const QStringList baseMessages = {
    QStringLiteral("NaoHaRelatorio|Não há relatório escolhido para esta tela."),
    QStringLiteral("SalvarComo|Salvar relatório como"),
};
const QString pdfFilter = QStringLiteral("Documento PDF (*.pdf)");
const QString csvFilter = QStringLiteral("Planilha CSV (*.csv)");
const QString xlsxFilter = QStringLiteral("Planilha XLSX (*.xlsx)");
const QStringList saveFilters = {pdfFilter, csvFilter, xlsxFilter};

// Where the user's settings keep the last save: its folder, and its type by the file's suffix.
const QString lastSaveFolderKey = QStringLiteral("last_save/folder");
const QString lastSaveTypeKey = QStringLiteral("last_save/type");

// "pdf" for "Documento PDF (*.pdf)".
QString suffixOfFilter(const QString& filter) {
    return filter.section(QStringLiteral("(*."), 1).chopped(1);
}

// "Planilha CSV (*.csv)" for "csv"; empty for a suffix the save-as does not offer.
QString filterOfSuffix(const QString& suffix) {
    for (const QString& filter : saveFilters)
        if (suffixOfFilter(filter) == suffix.toLower())
            return filter;
    return QString();
}
} // namespace

TfrmDadosGerRel::TfrmDadosGerRel(QWidget* parent)
    : TForm(parent)
    , ui_(new Ui::TfrmDadosGerRel) {
    ui_->setupUi(this);
    setFont(SuiteFonts::Font());
    SetFormStyle(TFormStyle::fsMDIChild);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetClientSize(width(), height());

    grbDadosRel = ui_->grbDadosRel;
    bvlSeparator = ui_->bvlSeparator;
    panRelat = ui_->panRelat;
    cbbReportNames = ui_->cbbReportNames;
    panMenu = ui_->panMenu;
    lblCodRel = ui_->lblCodRel;
    lblCodTela = ui_->lblCodTela;
    sbtPrint = ui_->sbtPrint;
    sbtPreview = ui_->sbtPreview;
    sbtSalvarComo = ui_->sbtSalvarComo;
    // The screen code stands near the bottom edge, over the command panel.
    lblCodTela->raise();

    msgPadrao = new TMessages(this);
    msgPadrao->setObjectName(QStringLiteral("msgPadrao"));
    msgMensagens = new TMessages(this);
    msgMensagens->setObjectName(QStringLiteral("msgMensagens"));
    msgMensagens->SetLines(baseMessages);
    rpddPadrao = new TReportDesignerDialog(this);
    rpddPadrao->setObjectName(QStringLiteral("rpddPadrao"));
    svdSaveReport = new TSaveDialog(this);
    svdSaveReport->setObjectName(QStringLiteral("svdSaveReport"));
    svdSaveReport->SetFilter(saveFilters.join(QStringLiteral(";;")));

    sbtPrint->setIcon(CommandIcons::Print());
    sbtPreview->setIcon(CommandIcons::Preview());
    sbtSalvarComo->setIcon(CommandIcons::Save());

    ppmEditReport = new QMenu(this);
    ppmEditReport->setObjectName(QStringLiteral("ppmEditReport"));
    connect(ppmEditReport->addAction(QStringLiteral("&Visualizar")), &QAction::triggered, this,
            [this] { EventBoundary::Handle([this] { sbtPreviewClick(sbtPreview); }); });
    connect(ppmEditReport->addAction(QStringLiteral("&Imprimir")), &QAction::triggered, this,
            [this] { EventBoundary::Handle([this] { sbtPrintClick(sbtPrint); }); });
    cbbReportNames->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbbReportNames, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppmEditReport->popup(cbbReportNames->mapToGlobal(at)); });

    ppmSalvarRelatorio = new QMenu(this);
    ppmSalvarRelatorio->setObjectName(QStringLiteral("ppmSalvarRelatorio"));
    // Through the save-as command, so that a derived screen's checks run as for the button.
    const struct {
        QString filter;
        QString caption;
    } saveChoices[] = {{pdfFilter, QStringLiteral("Salvar como &PDF...")},
                       {csvFilter, QStringLiteral("Salvar como &CSV...")},
                       {xlsxFilter, QStringLiteral("Salvar como &XLSX...")}};
    for (const auto& [filter, caption] : saveChoices) {
        connect(ppmSalvarRelatorio->addAction(caption), &QAction::triggered, this, [this, filter] {
            svdSaveReport->SetSelectedFilter(filter);
            saveTypeAsked_ = true;
            const auto askedOnce = qScopeGuard([this] { saveTypeAsked_ = false; });
            EventBoundary::Handle([this] { sbtSalvarComoClick(sbtSalvarComo); });
        });
    }
    sbtSalvarComo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sbtSalvarComo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppmSalvarRelatorio->popup(sbtSalvarComo->mapToGlobal(at)); });

    // Virtual: a derived screen's replacement runs, and calls these back itself.
    Events::BindClick(sbtPrint, [this](QObject* sender) { sbtPrintClick(sender); });
    Events::BindClick(sbtPreview, [this](QObject* sender) { sbtPreviewClick(sender); });
    Events::BindClick(sbtSalvarComo, [this](QObject* sender) { sbtSalvarComoClick(sender); });

    // The commands from the keyboard, which they are kept out of the keyboard order of: a
    // shortcut clicks its button, so that a derived screen's checks run as for the mouse. Only
    // in this screen: another screen of the frame has commands of its own.
    const struct {
        QToolButton* command;
        QKeySequence keys;
    } shortcuts[] = {{sbtPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
                     {sbtPreview, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
                     {sbtSalvarComo, QKeySequence(Qt::CTRL | Qt::Key_S)}};
    for (const auto& [command, keys] : shortcuts) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, command, &QAbstractButton::click);
        command->setToolTip(
            QStringLiteral("%1 (%2)").arg(command->toolTip(), keys.toString(QKeySequence::PortableText)));
    }
}

TfrmDadosGerRel::~TfrmDadosGerRel() {
    delete ui_;
}

void TfrmDadosGerRel::SetScreenCode(const QString& code) {
    lblCodTela->setText(code);
}

void TfrmDadosGerRel::SetReportCode(const QString& code) {
    lblCodRel->setText(code);
    rpddPadrao->SetReportCode(code);
}

QString TfrmDadosGerRel::ReportCode() const {
    return rpddPadrao->ReportCode();
}

void TfrmDadosGerRel::DoCreate() {
    FormCreate(this);
}

void TfrmDadosGerRel::DoActivate() {
    FormActivate(this);
}

void TfrmDadosGerRel::DoClose(TCloseAction& action) {
    FormClose(this, action);
}

void TfrmDadosGerRel::FormCreate(QObject*) {
    cbbReportNames->clear();
    cbbReportNames->addItems(rpddPadrao->LayoutNames());
    cbbReportNames->setCurrentIndex(cbbReportNames->count() > 0 ? 0 : -1);
}

void TfrmDadosGerRel::FormActivate(QObject*) {
    rpddPadrao->SetTitle(Caption());
}

void TfrmDadosGerRel::FormClose(QObject*, TCloseAction& Action) {
    // A closed screen is gone; opening it again builds a new one.
    Action = TCloseAction::caFree;
}

int TfrmDadosGerRel::ChosenLayout() const {
    const int layout = cbbReportNames->currentIndex();
    if (layout < 0)
        Consiste::MensErro(msgMensagens->Msg(QStringLiteral("NaoHaRelatorio")));
    rpddPadrao->SetTitle(Caption());
    return layout;
}

void TfrmDadosGerRel::sbtPrintClick(QObject*) {
    rpddPadrao->Print(ChosenLayout(), this);
}

void TfrmDadosGerRel::sbtPreviewClick(QObject*) {
    rpddPadrao->Preview(ChosenLayout(), this);
}

void TfrmDadosGerRel::sbtSalvarComoClick(QObject*) {
    const int layout = ChosenLayout();
    svdSaveReport->SetTitle(msgMensagens->Msg(QStringLiteral("SalvarComo")));
    // A save that no user answers (the batch run names its file itself) neither takes the
    // user's last folder and type nor leaves its own for the user.
    const bool byTheUser = !TSaveDialog::NextFileNamePending();
    if (byTheUser)
        ProposeSaveFile();
    else if (svdSaveReport->FileName().isEmpty())
        svdSaveReport->SetFileName(cbbReportNames->currentText());
    if (!svdSaveReport->Execute(this))
        return;
    rpddPadrao->SaveAs(layout, svdSaveReport->FileName());
    if (byTheUser)
        RememberSaveFile();
}

void TfrmDadosGerRel::ProposeSaveFile() {
    if (!saveTypeAsked_)
        if (const QString lastType = filterOfSuffix(TUserSettings::Text(lastSaveTypeKey));
            !lastType.isEmpty())
            svdSaveReport->SetSelectedFilter(lastType);
    const QString type =
        svdSaveReport->SelectedFilter().isEmpty() ? saveFilters.first() : svdSaveReport->SelectedFilter();
    const QString name =
        TSaveDialog::ValidFileName(saveName_.isEmpty() ? cbbReportNames->currentText() : saveName_) +
        QLatin1Char('.') + suffixOfFilter(type);
    // The last save's folder while it is there; else the folder of this screen's last save, if
    // the user's settings could not keep it; else where the dialog opens by itself.
    QString folder = TUserSettings::Text(lastSaveFolderKey);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QFileInfo previous(svdSaveReport->FileName());
        folder =
            previous.isAbsolute() && previous.absoluteDir().exists() ? previous.absolutePath() : QString();
    }
    svdSaveReport->SetFileName(folder.isEmpty() ? name : QDir(folder).filePath(name));
}

void TfrmDadosGerRel::RememberSaveFile() {
    const QFileInfo saved(svdSaveReport->FileName());
    TUserSettings::SetText(lastSaveFolderKey, saved.absolutePath());
    TUserSettings::SetText(lastSaveTypeKey, saved.suffix().toLower());
}
