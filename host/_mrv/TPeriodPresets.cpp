#include "TPeriodPresets.h"

#include "TDateEditPlus.h"
#include "_rtl/Clock.h"
#include "_vcl/TypedKeys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

QList<TPeriodPresets::TPreset> TPeriodPresets::Presets() {
    return {TPreset::Hoje,    TPreset::Ontem,      TPreset::EstaSemana,   TPreset::SemanaPassada,
            TPreset::EsteMes, TPreset::MesPassado, TPreset::Ultimos7Dias, TPreset::Ultimos30Dias,
            TPreset::EsteAno, TPreset::AnoPassado};
}

QString TPeriodPresets::Caption(TPreset preset) {
    switch (preset) {
    case TPreset::Hoje:
        return QStringLiteral("&Hoje");
    case TPreset::Ontem:
        return QStringLiteral("&Ontem");
    case TPreset::EstaSemana:
        return QStringLiteral("Esta &semana");
    case TPreset::SemanaPassada:
        return QStringLiteral("Semana &passada");
    case TPreset::EsteMes:
        return QStringLiteral("&Este mês");
    case TPreset::MesPassado:
        return QStringLiteral("&Mês passado");
    case TPreset::Ultimos7Dias:
        return QStringLiteral("Últimos &7 dias");
    case TPreset::Ultimos30Dias:
        return QStringLiteral("Últimos &30 dias");
    case TPreset::EsteAno:
        return QStringLiteral("Este &ano");
    case TPreset::AnoPassado:
        return QStringLiteral("A&no passado");
    }
    return QString();
}

TPeriodPresets::TPeriod TPeriodPresets::PeriodOf(TPreset preset, const QDate& today) {
    // Sunday is day 7 to QDate, and the week's first day here.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfYear(today.year(), 1, 1);
    switch (preset) {
    case TPreset::Hoje:
        return {today, today};
    case TPreset::Ontem:
        return {today.addDays(-1), today.addDays(-1)};
    case TPreset::EstaSemana:
        return {sunday, sunday.addDays(6)};
    case TPreset::SemanaPassada:
        return {sunday.addDays(-7), sunday.addDays(-1)};
    case TPreset::EsteMes:
        return {firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
    case TPreset::MesPassado:
        return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case TPreset::Ultimos7Dias:
        return {today.addDays(-6), today};
    case TPreset::Ultimos30Dias:
        return {today.addDays(-29), today};
    case TPreset::EsteAno:
        return {firstOfYear, firstOfYear.addYears(1).addDays(-1)};
    case TPreset::AnoPassado:
        return {firstOfYear.addYears(-1), firstOfYear.addDays(-1)};
    }
    return {};
}

TPeriodPresets::TPeriodPresets(QWidget* group, TDateEditPlus* start, TDateEditPlus* end)
    : QObject(group)
    , group_(group)
    , start_(start)
    , end_(end) {
    for (QObject* watched : {static_cast<QObject*>(group), static_cast<QObject*>(start->LineEdit()),
                             static_cast<QObject*>(end->LineEdit())})
        watched->installEventFilter(this);
}

bool TPeriodPresets::eventFilter(QObject* watched, QEvent* event) {
    auto* control = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        Popup(control, request->reason() == QContextMenuEvent::Mouse
                           ? request->globalPos()
                           : control->mapToGlobal(QPoint(0, control->height())));
        return true;
    }
    // The windowing system of many desktops makes a request of its own from the Menu key, and
    // of none from Shift+F10; the menu shown already takes the second request.
    if (event->type() == QEvent::KeyPress && watched != group_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
            (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            Popup(control, control->mapToGlobal(QPoint(0, control->height())));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TPeriodPresets::Popup(QWidget* control, const QPoint& globalPosition) {
    if (shown_ && shown_->isVisible())
        return;
    auto* edit = qobject_cast<QLineEdit*>(control);
    QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(control);
    menu->setObjectName(QStringLiteral("ppmPeriodo"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* first = menu->actions().value(0);
    // Seven periods over six letters leave none for the edit's commands, which keep their
    // Ctrl shortcuts here: the letters are the periods'.
    for (QAction* command : menu->actions())
        command->setText(command->text().remove(QLatin1Char('&')));
    for (const TPreset preset : Presets()) {
        auto* action = new QAction(Caption(preset), menu);
        // Once the menu has gone and the focus is back where it was: the typing then starts
        // from there, as the user's would.
        connect(action, &QAction::triggered, this, [this, preset] {
            QMetaObject::invokeMethod(
                this, [this, preset] { Choose(preset); }, Qt::QueuedConnection);
        });
        menu->insertAction(first, action);
    }
    if (first)
        menu->insertSeparator(first);
    shown_ = menu;
    menu->popup(globalPosition);
}

void TPeriodPresets::Choose(TPreset preset) {
    const TPeriod period = PeriodOf(preset, Clock::Today());
    // Putting the cursor into the start date is the program's doing, which leaves no date as
    // the user; from there on the keys are the user's.
    if (!start_->LineEdit()->hasFocus())
        start_->LineEdit()->setFocus(Qt::OtherFocusReason);
    start_->TypeDate(period.start);
    TypedKeys::Press(start_->LineEdit(), Qt::Key_Tab);
    if (!end_->LineEdit()->hasFocus())
        end_->LineEdit()->setFocus(Qt::OtherFocusReason);
    end_->TypeDate(period.end);
}
