// The screen's window and controls as its definition gives them.
#include "TfrmLogCtrlAces.h"

#include "Glyphs.h"
#include "ui_TfrmLogCtrlAces.h"

#include "_mrv/TBtnPesquisa.h"
#include "_mrv/TDateEditPlus.h"
#include "_mrv/TPeriodPresets.h"
#include "_vcl/SuiteFonts.h"

#include <QToolTip>

namespace {
const QString screenCaption = QStringLiteral("Log Controle de Acesso");

// What the three lookup buttons share, and the settings each of them carries.
void defineLookupButton(TBtnPesquisa* button, QRadioButton* associate, const QString& title,
                        const QString& emptyError, const QPixmap& glyph) {
    button->SetHint(QStringLiteral("Pesquisar"));
    button->SetParentShowHint(false);
    button->SetGlyph(glyph);
    button->SetNumGlyphs(2);
    button->SetAssociate(associate);
    button->SetTitle(title);
    button->SetEmptyError(emptyError);
    button->setEnabled(false);
}
} // namespace

void TfrmLogCtrlAces::DefineLayout() {
    setObjectName(QStringLiteral("frmLogCtrlAces"));
    SetCaption(screenCaption);
    SetFormStyle(TFormStyle::fsMDIChild);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetClientSize(319, 214);
    SetInitialPosition(294, 262);
    SetHelpFile(QStringLiteral("DirEDAV.hlp"));
    SetHelpContext(13005600);

    // The inherited parts this screen changes.
    SetScreenCode(QStringLiteral("Acl47100"));
    lblCodTela->setGeometry(212, 202, 49, 13);
    grbDadosRel->resize(319, 187);
    bvlSeparator->resize(315, bvlSeparator->height());
    panRelat->resize(315, panRelat->height());
    cbbReportNames->resize(249, cbbReportNames->height());
    panMenu->resize(319, panMenu->height());
    SetReportCode(QStringLiteral("Acl471"));
    lblCodRel->resize(37, lblCodRel->height());

    // The four filter groups come from the form and belong to grbDadosRel.
    auto* groups = new QWidget;
    ui_->setupUi(groups);
    grbFilial = ui_->grbFilial;
    btnFilial = ui_->btnFilial;
    rbtTodasFilial = ui_->rbtTodasFilial;
    rbtListaFilial = ui_->rbtListaFilial;
    grbCaixa = ui_->grbCaixa;
    btnCaixa = ui_->btnCaixa;
    rbtTodosCaixa = ui_->rbtTodosCaixa;
    rbtListaCaixa = ui_->rbtListaCaixa;
    grbPeriodo = ui_->grbPeriodo;
    lblDeVenda = ui_->lblDeVenda;
    lblAteVenda = ui_->lblAteVenda;
    depDePeriodo = ui_->depDePeriodo;
    depAtePeriodo = ui_->depAtePeriodo;
    grbPermissao = ui_->grbPermissao;
    btnPermissao = ui_->btnPermissao;
    rbtTodasPermissao = ui_->rbtTodasPermissao;
    rbtListaPermissao = ui_->rbtListaPermissao;
    for (QGroupBox* group : {grbFilial, grbCaixa, grbPeriodo, grbPermissao}) {
        const QRect place = group->geometry();
        group->setParent(grbDadosRel);
        group->setGeometry(place);
        // The groups' own face: bold, which their radio buttons and labels take too.
        group->setFont(SuiteFonts::Font(11, true));
        group->show();
    }
    delete groups;

    // Keyboard order inside grbDadosRel: the report list, then branch, operation, period and
    // cash register; inside a group the all choice, then the list choice; the start date,
    // then the end date. The lookup buttons take no focus.
    QWidget::setTabOrder(cbbReportNames, rbtTodasFilial);
    QWidget::setTabOrder(rbtTodasFilial, rbtListaFilial);
    QWidget::setTabOrder(rbtListaFilial, rbtTodasPermissao);
    QWidget::setTabOrder(rbtTodasPermissao, rbtListaPermissao);
    QWidget::setTabOrder(rbtListaPermissao, depDePeriodo);
    QWidget::setTabOrder(depDePeriodo, depAtePeriodo);
    QWidget::setTabOrder(depAtePeriodo, rbtTodosCaixa);
    QWidget::setTabOrder(rbtTodosCaixa, rbtListaCaixa);

    const QPixmap lookupGlyph = Glyphs::Lookup();
    defineLookupButton(btnFilial, rbtListaFilial, QStringLiteral("Filial"), QString(), lookupGlyph);
    defineLookupButton(btnCaixa, rbtListaCaixa, QStringLiteral("Consumidor"),
                       QStringLiteral("Não há caixa com movimentação para o período informado."),
                       lookupGlyph);
    defineLookupButton(btnPermissao, rbtListaPermissao, QStringLiteral("Filial"), QString(), lookupGlyph);

    const QPixmap calendarGlyph = Glyphs::Calendar();
    for (TDateEditPlus* date : {depDePeriodo, depAtePeriodo}) {
        date->SetValidDateColor(Qt::blue);
        // The system's tool-tip background, as the platform gives it, not a fixed shade.
        date->SetColor(QToolTip::palette().color(QPalette::ToolTipBase));
        date->SetSaveTime(false);
        date->SetNomeSemana({QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                             QStringLiteral("Quarta"), QStringLiteral("Quinta"), QStringLiteral("Sexta"),
                             QStringLiteral("Sábado")});
        date->SetButtonBitmap(calendarGlyph);
        date->setFont(SuiteFonts::Font(11, false));
    }
    // The periods asked for most, in the pop-up menu of the dates and of their group.
    new TPeriodPresets(grbPeriodo, depDePeriodo, depAtePeriodo);
}
