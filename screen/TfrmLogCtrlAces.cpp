/*
 * Builds the screen in a fixed order, creating the controls before binding their events, and frees
 * the form object at destruction.
 */
#include "TfrmLogCtrlAces.h"

#include "ui_TfrmLogCtrlAces.h"

TfrmLogCtrlAces::TfrmLogCtrlAces(QWidget* parent)
    : TfrmDadosGerRel(parent)
    , ui_(new Ui::TfrmLogCtrlAces) {
    DefineLayout();
    LoadCatalogue();
    DefineLookupQueries();
    DefineOperationTable();
    DefineReportLookups();
    DefinePickedTexts();
    BindEvents();
    BindLookupEvents();
    BindReportEvents();
}

TfrmLogCtrlAces::~TfrmLogCtrlAces() {
    delete ui_;
}
