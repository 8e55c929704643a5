/*
 * Keeps the user informed during a report's run and holds input back from the screen that started
 * it. Begin stores the cancel callback, installs an event filter on the whole application and sets
 * the busy cursor; each Tick refreshes the figures and shows the dialog once the run has lasted
 * long enough; End undoes all of it. Between Begin and End, the button, Esc and the close button
 * lead to Cancel, which calls the stored callback and leaves the dialog open until End.
 */
#include "ReportProgressDialog.h"

#include "ReportValueText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// What a user does to a window: none of it reaches the report's screen during a run.
bool IsUserInput(QEvent::Type type) {
    // Painting, timers and the like fall to the default and go through, so the screen still
    // redraws during a run. Close is not listed because eventFilter treats it apart.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Minutes and two-digit seconds, rounded down: 65900 ms gives "1:05". Minutes do not roll over
// into hours, so an hour reads "60:00".
QString ElapsedText(qint64 elapsedMs) {
    const qint64 seconds = elapsedMs / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TReportProgressDialog::TReportProgressDialog(QWidget* screen)
    : QDialog(screen)
    , screen_(screen)
    , rows_(new QLabel(this))
    , pages_(new QLabel(this))
    , elapsed_(new QLabel(this))
    , state_(new QLabel(QStringLiteral("Gerando o relatório..."), this))
    , cancelButton_(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setObjectName(QStringLiteral("dlgProgressoRelatorio"));
    setWindowTitle(QStringLiteral("Relatório em andamento"));
    rows_->setObjectName(QStringLiteral("lblLinhas"));
    pages_->setObjectName(QStringLiteral("lblPaginas"));
    elapsed_->setObjectName(QStringLiteral("lblTempo"));
    state_->setObjectName(QStringLiteral("lblSituacao"));
    cancelButton_->setObjectName(QStringLiteral("btnCancelar"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(state_, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Linhas lidas:"), this), 1, 0);
    layout->addWidget(rows_, 1, 1, Qt::AlignRight);
    layout->addWidget(new QLabel(QStringLiteral("Páginas:"), this), 2, 0);
    layout->addWidget(pages_, 2, 1, Qt::AlignRight);
    layout->addWidget(new QLabel(QStringLiteral("Tempo decorrido:"), this), 3, 0);
    layout->addWidget(elapsed_, 3, 1, Qt::AlignRight);
    layout->addWidget(cancelButton_, 4, 0, 1, 2, Qt::AlignCenter);
    // The dialog keeps to its size hint: it grows with the figures, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cancelButton_, &QPushButton::clicked, this, &TReportProgressDialog::Cancel);
}

TReportProgressDialog::~TReportProgressDialog() {
    // Destroyed during a run, the dialog must still take back the filter and the cursor; after End
    // this does nothing.
    End();
}

void TReportProgressDialog::Begin(const TReportProgress& progress, std::function<void()> cancel) {
    cancel_ = std::move(cancel);
    running_ = true;
    // An elapsed time of 0 always refreshes the labels and sets shownAtMs_ back, whatever an
    // earlier run left there. It comes before the busy cursor is set, as a Tick that finds rows
    // takes that cursor away.
    Tick(progress, 0);
    qApp->installEventFilter(this);
    ShowBusyCursor(true);
}

void TReportProgressDialog::Tick(const TReportProgress& progress, qint64 elapsedMs) {
    // Relaxed loads are enough: the counters are only displayed, and no other data is read on the
    // strength of them.
    const int rows = progress.rowsRead.load(std::memory_order_relaxed);
    const int pages = progress.pages.load(std::memory_order_relaxed);
    if (rows > 0)
        ShowBusyCursor(false);
    // A few times a second is all that a reader follows, and each new text repaints the dialog.
    if (elapsedMs == 0 || elapsedMs - shownAtMs_ >= updateEveryMs) {
        shownAtMs_ = elapsedMs;
        rows_->setText(ReportValueText::CountText(rows));
        pages_->setText(ReportValueText::CountText(pages));
        elapsed_->setText(ElapsedText(elapsedMs));
    }
    if (isVisible() || elapsedMs < showAfterMs)
        return;
    // Over a modal window that the run paints for (a preview), the dialog is to take input too.
    if (QApplication::activeModalWidget())
        setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TReportProgressDialog::End() {
    // Makes End harmless when called twice or without Begin, as the destructor may do.
    if (!running_)
        return;
    running_ = false;
    // From here on Cancel finds no callback and does nothing.
    cancel_ = nullptr;
    qApp->removeEventFilter(this);
    ShowBusyCursor(false);
    hide();
}

void TReportProgressDialog::Cancel() {
    if (!cancel_)
        return;
    state_->setText(QStringLiteral("Cancelando..."));
    // The button works once, but cancel_ stays set until End, so Esc can call it again.
    cancelButton_->setEnabled(false);
    cancel_();
}

// QDialog::reject is left out on purpose: it would hide the dialog while the run is still winding
// down. End hides it.
void TReportProgressDialog::reject() {
    Cancel();
}

// Qt stacks override cursors, so each set needs exactly one restore. busyCursor_ ensures that,
// however often Tick and End ask, and keeps a cursor set by others from being popped.
void TReportProgressDialog::ShowBusyCursor(bool shown) {
    if (shown == busyCursor_)
        return;
    busyCursor_ = shown;
    if (shown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

// A window of its own over the screen (this dialog, a preview that the run fills) is not the
// screen, though the screen owns it.
bool TReportProgressDialog::IsOnScreen(QObject* object) const {
    // The screen is tested before the window check, as it may be a window itself. A button in a
    // preview owned by the screen climbs to the preview, which is a window, and the answer is
    // false.
    for (; object; object = object->parent()) {
        if (object == screen_)
            return true;
        if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            return false;
    }
    return false;
}

bool TReportProgressDialog::eventFilter(QObject* watched, QEvent* event) {
    if (!screen_ || !IsOnScreen(watched))
        return false;
    // Only the screen's own closing is stopped. Ignoring the event tells Qt that the close was
    // refused; filtering it alone would leave it accepted.
    if (event->type() == QEvent::Close && watched == screen_) {
        event->ignore();
        return true;
    }
    return IsUserInput(event->type());
}
