#pragma once

#include "BatchReports.h"

#include <QString>
#include <QStringList>

class TfrmDadosGerRel;
class QWidget;

// A report screen driven as its user drives it, for a run without a user: every choice goes
// through the screen's own controls, so that its reactions, lookups and checks run as on the
// desktop. The controls are found by their names on the screen.
class TBatchScreen {
public:
    explicit TBatchScreen(TfrmDadosGerRel& screen);

    // The layouts' names, in the order of the screen's list.
    QStringList Layouts() const;
    int Layout() const;
    // Chooses a layout in the screen's list (from 0).
    void ChooseLayout(int index);

    // Whether the filter's list choice can be operated now (the screen may have switched the
    // filter off, or locked it).
    bool CanChooseList(const TBatchFilter& filter) const;
    // Checks the filter's list choice; with codes, opens its lookup, checks the rows of the
    // codes and answers OK. Returns the codes that the lookup did not list; the lookup is then
    // answered Cancel. A lookup that refuses to open tells its message as on the screen.
    QStringList ChooseList(const TBatchFilter& filter, const QStringList& codes);

    // Types the text into the date edit key by key, without entering or leaving it.
    void TypeDate(const QString& edit, const QString& text);

    // The save-as command, its dialog answered with the file's name.
    void SaveAs(const QString& fileName);

private:
    template <class T> T* Control(const QString& name) const;

    TfrmDadosGerRel& screen_;
};
