#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QMenu;
class QWidget;
class TDateEditPlus;

// The periods people ask a report for most ("Hoje", "Mês passado", "Últimos 30 dias"...), in
// the pop-up menu of a period's two date edits and of the group around them. The menu comes
// with the mouse's right button, the Menu key and Shift+F10; in a date edit it carries the
// edit's own commands too. Choosing a period types its two dates as the user would: the start
// date, Tab, the end date; so the checks that run when the user leaves a date run as well, and
// the focus is left in the end date. Weeks run from Sunday to Saturday, as in Brazil, and
// today is the suite's clock's.
class TPeriodPresets : public QObject {
    Q_OBJECT

public:
    enum class TPreset {
        Hoje,
        Ontem,
        EstaSemana,
        SemanaPassada,
        EsteMes,
        MesPassado,
        Ultimos7Dias,
        Ultimos30Dias,
        EsteAno,
        AnoPassado
    };
    struct TPeriod {
        QDate start;
        QDate end;
    };

    // Every period, in the menu's order.
    static QList<TPreset> Presets();
    // As the menu shows it, its accelerator marked with "&": a letter of its own in the menu.
    static QString Caption(TPreset preset);
    static TPeriod PeriodOf(TPreset preset, const QDate& today);

    // Belongs to the group; the start date comes before the end date in the group's keyboard order.
    TPeriodPresets(QWidget* group, TDateEditPlus* start, TDateEditPlus* end);

    void Choose(TPreset preset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menu over `control`: in a date edit with the edit's own commands below the periods.
    void Popup(QWidget* control, const QPoint& globalPosition);

    QWidget* group_;
    TDateEditPlus* start_;
    TDateEditPlus* end_;
    QPointer<QMenu> shown_;
};
