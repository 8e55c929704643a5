/*
 * Shows one page of a report at a time as an image in a scroll area, with a toolbar to change page
 * and scale. The commands and the page number box set page_, zoom_ and fit_, and Render then draws
 * the current page from the index at the scale that PixelsPerPoint derives from them. News of more
 * pages comes through the index's Changed callback, is queued to the dialog's own thread and ends
 * in PagesChanged, which widens the range of reachable pages. A null image_ means that nothing has
 * been drawn yet, and both ShowPage and PagesChanged test for it.
 */
#include "ReportPreviewDialog.h"

#include "ReportPageIndex.h"
#include "ReportPainterCanvas.h"
#include "_vcl/EventBoundary.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One step in and one step out cancel each other (1.25 * 0.8 = 1), so the user gets back to the
// same zoom unless a limit cut a step short.
constexpr double zoomStep = 1.25;
// The limits are factors of the actual size, 10% to 800%, and hold for Zoom alone: the fit modes
// have a floor of their own in PixelsPerPoint.
constexpr double smallestZoom = 0.1;
constexpr double largestZoom = 8;
// Room around the page in the view, in pixels.
constexpr int pageMargin = 12;

} // namespace

TReportPreviewDialog::TReportPreviewDialog(TReportPageIndex& pages, QPrinter& device, QWidget* parent)
    : QDialog(parent)
    , pages_(pages)
    , device_(device) {
    setObjectName(QStringLiteral("reportPreview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    pageView_ = new QLabel(scroll_);
    pageView_->setObjectName(QStringLiteral("page"));
    pageView_->setMargin(pageMargin);
    scroll_->setWidget(pageView_);
    scroll_->setWidgetResizable(false);
    // The keys of leafing through the pages go to the page, not to the page number's box,
    // which would take Page Up and Ctrl+End for itself.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Needs the layout to exist, as it adds the toolbar to it, and comes before the scroll area is
    // added so that the toolbar sits on top. PagesChanged below uses the actions and boxes made
    // here.
    MakeCommands();
    layout->addWidget(scroll_, 1);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    // The index tells on the thread that builds it.
    pages_.Changed = [this] {
        // Queued on this object, the call runs in the dialog's thread, where widgets may be
        // touched, and Qt drops it if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { PagesChanged(); }, Qt::QueuedConnection);
    };
    // The index may already know pages, and no Changed call would come for those.
    PagesChanged();
}

TReportPreviewDialog::~TReportPreviewDialog() {
    // The callback holds `this`, and the index outlives the dialog.
    pages_.Changed = nullptr;
}

void TReportPreviewDialog::MakeCommands() {
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("commands"));
    layout()->addWidget(tools);
    // Adds a command at the toolbar's end, so the order of the calls below is the order on screen.
    // SP_CustomBase stands for no icon. `act` is copied into the connection because the parameter
    // is gone by the time the action is triggered.
    const auto command = [&](const char* name, const QString& text, QStyle::StandardPixmap icon,
                             const QKeySequence& keys, auto act) {
        QAction* action = tools->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(icon));
        action->setShortcut(keys);
        action->setToolTip(
            keys.isEmpty() ? text
                           : QStringLiteral("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, this, [act] { EventBoundary::Handle(act); });
        return action;
    };
    first_ = command("firstPage", QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward,
                     QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { ShowPage(1); });
    previous_ = command("previousPage", QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward,
                        QKeySequence(Qt::Key_PageUp), [this] { ShowPage(page_ - 1); });
    pageNumber_ = new QSpinBox(tools);
    pageNumber_->setObjectName(QStringLiteral("pageNumber"));
    pageNumber_->setAccessibleName(QStringLiteral("Página"));
    pageNumber_->setToolTip(QStringLiteral("Ir para a página"));
    // With tracking off, typing 12 asks for page 12 once the entry is finished, not for page 1 at
    // the first digit.
    pageNumber_->setKeyboardTracking(false);
    pageNumber_->setMinimum(1);
    tools->addWidget(pageNumber_);
    pageCount_ = new QLabel(tools);
    pageCount_->setObjectName(QStringLiteral("pageCount"));
    pageCount_->setContentsMargins(4, 0, 4, 0);
    tools->addWidget(pageCount_);
    // Connected only after setMinimum, which moves the value from 0 to 1 and would otherwise call
    // ShowPage while next_ and last_ are still null.
    connect(pageNumber_, &QSpinBox::valueChanged, this,
            [this](int page) { EventBoundary::Handle([this, page] { ShowPage(page); }); });
    next_ = command("nextPage", QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward,
                    QKeySequence(Qt::Key_PageDown), [this] { ShowPage(page_ + 1); });
    // Goes to the last page known at the time of the click, which during a run may not be the
    // report's last.
    last_ = command("lastPage", QStringLiteral("Última página"), QStyle::SP_MediaSkipForward,
                    QKeySequence(Qt::CTRL | Qt::Key_End), [this] { ShowPage(pages_.KnownPages()); });
    tools->addSeparator();
    command("zoomOut", QStringLiteral("Reduzir"), QStyle::SP_CustomBase, QKeySequence::ZoomOut,
            [this] { Zoom(1 / zoomStep); });
    zoomShown_ = new QLabel(tools);
    zoomShown_->setObjectName(QStringLiteral("zoom"));
    zoomShown_->setContentsMargins(4, 0, 4, 0);
    tools->addWidget(zoomShown_);
    command("zoomIn", QStringLiteral("Ampliar"), QStyle::SP_CustomBase, QKeySequence::ZoomIn,
            [this] { Zoom(zoomStep); });
    command("actualSize", QStringLiteral("Tamanho real"), QStyle::SP_CustomBase,
            QKeySequence(Qt::CTRL | Qt::Key_0), [this] {
                zoom_ = 1;
                fit_ = TFit::None;
                Render();
            });
    command("fitWidth", QStringLiteral("Largura da página"), QStyle::SP_CustomBase, QKeySequence(),
            [this] { Fit(TFit::Width); });
    command("fitPage", QStringLiteral("Página inteira"), QStyle::SP_CustomBase, QKeySequence(),
            [this] { Fit(TFit::Page); });
    tools->addSeparator();
    // Kept in a member so that showEvent can hide it. Print is looked up when the command is
    // triggered, so it may be set after construction.
    print_ =
        command("print", QStringLiteral("Imprimir..."), QStyle::SP_CustomBase, QKeySequence::Print, [this] {
            if (Print)
                Print();
        });
    command("close", QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton, QKeySequence(),
            [this] { reject(); });
}

void TReportPreviewDialog::showEvent(QShowEvent* event) {
    // Print is set by the owner after construction, so whether the command shows can be decided
    // only here.
    print_->setVisible(bool(Print));
    QDialog::showEvent(event);
    scroll_->setFocus();
    Render();
}

void TReportPreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the window's size; at a fixed zoom the image stays as it is.
    // While hidden, drawing is left to showEvent.
    if (fit_ != TFit::None && isVisible())
        Render();
}

void TReportPreviewDialog::PagesChanged() {
    const int known = pages_.KnownPages();
    // The flag is cleared before showing, so the dialog opens by itself once: if the user closes
    // it during the run, later pages do not bring it back.
    if (openOnFirstPage_ && known > 0 && !isVisible()) {
        openOnFirstPage_ = false;
        // Modal to the screen alone, as the run's progress is, whose "Cancelar" stays within
        // reach; a window's modality cannot change once it is shown, and exec() keeps it.
        setWindowModality(Qt::WindowModal);
        show();
    }
    const bool complete = pages_.Complete();
    // Changing the maximum can change the value too, and the signal would then call ShowPage from
    // here. The maximum stays at least 1 to keep the range valid while no page is known.
    const QSignalBlocker quiet(pageNumber_);
    pageNumber_->setMaximum(std::max(1, known));
    pageCount_->setText(complete ? QStringLiteral("de %1").arg(pages_.PageCount())
                                 : QStringLiteral("de ..."));
    UpdateCommands();
    // The page shown may have been drawn before the count was known.
    if (isVisible() && (complete || image_.isNull()))
        Render();
}

// With no page known, page_ is 1 and known is 0, so all four commands are disabled.
void TReportPreviewDialog::UpdateCommands() {
    const int known = pages_.KnownPages();
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < known);
    last_->setEnabled(page_ < known);
}

void TReportPreviewDialog::ShowPage(int page) {
    // Callers may pass numbers out of range: with 5 pages known, 6 becomes 5 and 0 becomes 1. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow.
    page = std::clamp(page, 1, std::max(1, pages_.KnownPages()));
    if (page == page_ && !image_.isNull())
        return;
    page_ = page;
    {
        // The pages known may have grown since the box last heard of them.
        const QSignalBlocker quiet(pageNumber_);
        // The maximum must rise first, as the box would cut a higher value down to it. The blocker
        // keeps setValue from calling ShowPage again.
        pageNumber_->setMaximum(std::max(pageNumber_->maximum(), page_));
        pageNumber_->setValue(page_);
    }
    UpdateCommands();
    Render();
    scroll_->verticalScrollBar()->setValue(0);
}

// In a fit mode the scale comes from the viewport less the margins. For a page of 600 by 800
// points and room of 900 by 800 pixels, Width gives 1.5 and Page gives min(1.5, 1) = 1. The floor
// of 0.05 keeps the scale positive when the view is smaller than the margins.
double TReportPreviewDialog::PixelsPerPoint() const {
    const QSizeF page = device_.pageLayout().fullRectPoints().size();
    const QSize room = scroll_->viewport()->size() - QSize(2 * pageMargin, 2 * pageMargin);
    switch (fit_) {
    case TFit::Width:
        return std::max(0.05, room.width() / page.width());
    case TFit::Page:
        return std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
    case TFit::None:
        break;
    }
    // A point is 1/72 inch: at 96 dpi and zoom 1 this gives 96 / 72, about 1.33 pixels per point.
    return zoom_ * logicalDpiX() / 72.0;
}

void TReportPreviewDialog::Zoom(double factor) {
    // Starts from the scale on screen, not from zoom_, which is stale in a fit mode: a page fitted
    // at 50% goes to 62.5%. It must be read before fit_ changes.
    const double now = PixelsPerPoint() * 72.0 / logicalDpiX();
    zoom_ = std::clamp(now * factor, smallestZoom, largestZoom);
    fit_ = TFit::None;
    Render();
}

void TReportPreviewDialog::Fit(TFit fit) {
    fit_ = fit;
    Render();
}

// Drawn at the size shown: a page at any zoom is as sharp as the screen allows, and only one
// page's pixels are held.
void TReportPreviewDialog::Render() {
    // Leaves image_ null, so PagesChanged draws once a first page is known.
    if (pages_.KnownPages() < 1)
        return;
    const double perPoint = PixelsPerPoint();
    const QPageLayout page = device_.pageLayout();
    const QRectF full = page.fullRectPoints();
    QImage image(QSize(qRound(full.width() * perPoint), qRound(full.height() * perPoint)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const int resolution = device_.resolution();
    const QRect paint = page.paintRectPixels(resolution);
    // Image pixels per device unit: at 1200 dpi and 1.33 pixels per point, about 0.08.
    const double perDeviceUnit = perPoint * 72.0 / resolution;
    QTransform toImage;
    // QTransform applies the later call first: a point is moved by the printable area's offset in
    // device units and then scaled. An offset of 100 units at 0.08 puts device x = 0 at pixel 8.
    // Swapping the two calls would leave the offset unscaled.
    toImage.scale(perDeviceUnit, perDeviceUnit);
    toImage.translate(paint.left(), paint.top());
    {
        // The inner scope ends the canvas before the image is copied and shown.
        TReportPainterCanvas canvas(device_, image, toImage);
        pages_.PaintPage(page_, canvas);
    }
    image_ = image;
    pageView_->setPixmap(QPixmap::fromImage(image_));
    // The scroll area does not resize its widget, so the label has to take the new pixmap's size
    // itself for the scroll range to follow.
    pageView_->adjustSize();
    // Worked out from the scale used, so the fit modes show their true percentage too.
    zoomShown_->setText(QStringLiteral("%1%").arg(qRound(perPoint * 72.0 / logicalDpiX() * 100)));
}
