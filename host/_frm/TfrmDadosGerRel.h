#pragma once

#include "_vcl/TForm.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

class TMessages;
class TReportDesignerDialog;
class TSaveDialog;

namespace Ui {
class TfrmDadosGerRel;
}

// The suite's base report screen: the list of the report's layouts, the print, preview and
// save-as commands and the report runner. A report screen derives from it, adds its own
// filters inside grbDadosRel and replaces the handlers below; each replacement calls the
// base's handler itself, with the sender unchanged (first for the screen's creation,
// activation and close, last for the three commands).
class TfrmDadosGerRel : public TForm {
    Q_OBJECT
public:
    explicit TfrmDadosGerRel(QWidget* parent = nullptr);
    ~TfrmDadosGerRel() override;

    // The screen's code, shown in lblCodTela, and its report's code, shown in lblCodRel,
    // whose layouts fill cbbReportNames when the screen is created.
    void SetScreenCode(const QString& code);
    void SetReportCode(const QString& code);
    QString ReportCode() const;
    // The name the next save-as proposes, without its folder and type: a screen names the file
    // by what its report holds. Without one the chosen layout's name is proposed.
    void SetSaveName(const QString& name) { saveName_ = name; }

    // The inherited components, under their names.
    QGroupBox* grbDadosRel;
    QFrame* bvlSeparator;
    QFrame* panRelat;
    QComboBox* cbbReportNames;
    QFrame* panMenu;
    QLabel* lblCodRel;
    QLabel* lblCodTela;
    QToolButton* sbtPrint;
    QToolButton* sbtPreview;
    QToolButton* sbtSalvarComo;
    TMessages* msgPadrao;
    TMessages* msgMensagens;
    TReportDesignerDialog* rpddPadrao;
    QMenu* ppmEditReport;
    QMenu* ppmSalvarRelatorio;
    TSaveDialog* svdSaveReport;

    virtual void FormCreate(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    virtual void FormClose(QObject* Sender, TCloseAction& Action);
    virtual void sbtPrintClick(QObject* Sender);
    virtual void sbtPreviewClick(QObject* Sender);
    virtual void sbtSalvarComoClick(QObject* Sender);

protected:
    void DoCreate() override;
    void DoActivate() override;
    void DoClose(TCloseAction& action) override;

private:
    // The layout chosen in cbbReportNames; raises the base's message when there is none.
    int ChosenLayout() const;
    // The file the user's save-as proposes: in the folder of the user's last save, of its type
    // unless the save menu asked for another, and named by SetSaveName.
    void ProposeSaveFile();
    void RememberSaveFile();

    Ui::TfrmDadosGerRel* ui_;
    QString saveName_;
    // The save menu asked for a type: the last save's type does not take its place.
    bool saveTypeAsked_ = false;
};
