#pragma once

#include "_frm/TfrmDadosGerRel.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

class TBtnPesquisa;
class TDateEditPlus;
class TDataSource;
class TADOIBQuery;
class TADOIBStringField;
class TClientDataSet;
class TIntegerField;
class TStringField;
class TParams;

namespace Ui {
class TfrmLogCtrlAces;
}

// The filter screen of the access-control log report: branch, cash register, period and
// operation, for print, preview and save-as of the report "Acl471".
class TfrmLogCtrlAces : public TfrmDadosGerRel {
    Q_OBJECT
public:
    explicit TfrmLogCtrlAces(QWidget* parent = nullptr);
    ~TfrmLogCtrlAces() override;

    QGroupBox* grbFilial;
    TBtnPesquisa* btnFilial;
    QRadioButton* rbtTodasFilial;
    QRadioButton* rbtListaFilial;
    QGroupBox* grbCaixa;
    TBtnPesquisa* btnCaixa;
    QRadioButton* rbtTodosCaixa;
    QRadioButton* rbtListaCaixa;
    QGroupBox* grbPeriodo;
    QLabel* lblDeVenda;
    QLabel* lblAteVenda;
    TDateEditPlus* depDePeriodo;
    TDateEditPlus* depAtePeriodo;
    TDataSource* dtsFilial;
    TDataSource* dtsCaixa;
    QGroupBox* grbPermissao;
    TBtnPesquisa* btnPermissao;
    QRadioButton* rbtTodasPermissao;
    QRadioButton* rbtListaPermissao;
    TDataSource* dtsCtrlAces;
    TADOIBQuery* qryFilial;
    TADOIBQuery* qryCaixa;
    TADOIBStringField* qryFilialCDFILIAL;
    TADOIBStringField* qryFilialNMFILIAL;
    TADOIBStringField* qryCaixaCAIXA;
    TADOIBStringField* qryCaixaCDFILIAL;
    TADOIBStringField* qryCaixaCDCAIXA;
    TADOIBStringField* qryCaixaNMCAIXA;
    TClientDataSet* cdsCtrlAces;
    TIntegerField* cdsCtrlAcesINDEX;
    TStringField* cdsCtrlAcesIDCTRLACES;
    TStringField* cdsCtrlAcesDSCTRLACES;
    TStringField* cdsCtrlAcesIDMARCADO;

    // The screen's steps, in place of the base's; each runs the base's first.
    void FormCreate(QObject* Sender) override;
    void FormActivate(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

    // The filter reactions.
    void rbtTodasFilialClick(QObject* Sender);
    void rbtListaFilialClick(QObject* Sender);
    void rbtTodosCaixaClick(QObject* Sender);
    void rbtListaCaixaClick(QObject* Sender);
    void rbtTodasPermissaoClick(QObject* Sender);
    void rbtListaPermissaoClick(QObject* Sender);
    void cbbReportNamesChange(QObject* Sender);

    // The lookups.
    void btnFilialClick(QObject* Sender);
    void btnCaixaClick(QObject* Sender);
    void btnPermissaoClick(QObject* Sender);

    // The period checks; a mandatory date must be there.
    void depDePeriodoExit(QObject* Sender);
    void depAtePeriodoExit(QObject* Sender);
    void Vd_DataIni(bool Obrigatorio);
    void Vd_DataFim(bool Obrigatorio);
    void Vd_Data();

    // The report commands, in place of the base's: the checks, then the base's command.
    void sbtPrintClick(QObject* Sender) override;
    void sbtPreviewClick(QObject* Sender) override;
    void sbtSalvarComoClick(QObject* Sender) override;
    // Fills the report query's parameters from the filters and the period.
    void rpddPadraoBeforeGetQueryParams(TParams& Params, bool& Value);

private:
    // Parts of the screen's definition, each kept in the folder of its concern.
    void DefineLayout();
    void DefineLookupQueries();
    void DefineOperationTable();
    // The operations' descriptions for the report's layouts, by code.
    void DefineReportLookups();
    void LoadCatalogue();
    // What each list choice holds, in its tooltips and the host's status bar.
    void DefinePickedTexts();
    void BindEvents();
    void BindLookupEvents();
    void BindReportEvents();
    // The list checks and the period checks of the report commands, in their order.
    void CheckReportChoices();

    // The report's heading, given to the runner once the checks have passed: the period and
    // the filters as the chosen layout uses them.
    void SetReportHeading();

    Ui::TfrmLogCtrlAces* ui_;
};
