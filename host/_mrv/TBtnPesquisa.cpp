/*
 * Lets the keyboard press the button from its associate and tells what the associate holds,
 * through an event filter that SetAssociate installs on the radio button. The picked text comes
 * from the reader given to SetPicked, and is empty without a reader or while the associate is
 * unchecked. The window that was sent a status text is remembered, so that the clearing on focus
 * loss or destruction reaches that same window. The icon is independent of this and is rebuilt on
 * each change of glyph or glyph count.
 */
#include "TBtnPesquisa.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QStatusTipEvent>

#include <utility>

namespace {
// The glyph with every pixel of the picture's transparent colour made see-through.
QPixmap withoutBackground(const QImage& glyph, QRgb transparent) {
    // This format stores one QRgb per pixel, which the cast of each scan line relies on, and has
    // the alpha that the cleared pixels need.
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}
} // namespace

TBtnPesquisa::TBtnPesquisa(QWidget* parent)
    : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    resize(21, 21);
}

TBtnPesquisa::~TBtnPesquisa() {
    // Without this the text would stay in the status bar with no button left to clear it.
    ClearStatusBar();
}

void TBtnPesquisa::SetHint(const QString& hint) {
    hint_ = hint;
    setToolTip(hint);
}

void TBtnPesquisa::SetPicked(const Pesqlista::TPickedNoun& noun, TPickedReader reader) {
    pickedNoun_ = noun;
    pickedReader_ = std::move(reader);
}

QString TBtnPesquisa::PickedLine() const {
    if (!pickedReader_ || !associate_ || !associate_->isChecked())
        return QString();
    return Pesqlista::PickedLine(pickedReader_(), pickedNoun_);
}

QString TBtnPesquisa::PickedToolTip() const {
    if (!pickedReader_ || !associate_ || !associate_->isChecked())
        return QString();
    return Pesqlista::PickedToolTip(pickedReader_(), pickedNoun_);
}

void TBtnPesquisa::ShowPickedInStatusBar() {
    const QString line = PickedLine();
    if (line.isEmpty()) {
        ClearStatusBar();
        return;
    }
    // Straight to the window: the associate may be on its way out when the text goes.
    statusWindow_ = associate_->window();
    QStatusTipEvent tip(line);
    QCoreApplication::sendEvent(statusWindow_, &tip);
}

void TBtnPesquisa::ClearStatusBar() {
    // Only what this button put there: another message of the bar stays.
    if (!statusWindow_)
        return;
    // The pointer is emptied before the event is delivered, so a call that comes back here
    // meanwhile finds nothing to clear.
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(std::exchange(statusWindow_, nullptr), &tip);
}

void TBtnPesquisa::SetGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    UpdateIcon();
}

void TBtnPesquisa::SetNumGlyphs(int count) {
    // UpdateIcon divides the width by this count, so 0 becomes 1; 5 becomes 2.
    numGlyphs_ = qBound(1, count, 2);
    UpdateIcon();
}

void TBtnPesquisa::SetAssociate(QRadioButton* associate) {
    // The former associate is let go first, or its keys would still reach this filter. A null
    // associate only detaches.
    if (associate_) {
        associate_->removeEventFilter(this);
        disconnect(associate_, nullptr, this, nullptr);
    }
    associate_ = associate;
    if (associate_) {
        associate_->installEventFilter(this);
        // Checked or unchecked while it has the focus: told once the choice's own reaction has
        // set what it holds.
        connect(
            associate_, &QAbstractButton::toggled, this,
            [this] {
                // The call is queued, so the associate may have been replaced or lost the focus by
                // now.
                if (associate_ && associate_->hasFocus())
                    ShowPickedInStatusBar();
            },
            Qt::QueuedConnection);
    }
}

bool TBtnPesquisa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && pickedReader_) {
        // The event goes on to the associate afterwards, which then shows the text just set.
        if (event->type() == QEvent::ToolTip)
            associate_->setToolTip(PickedToolTip());
        else if (event->type() == QEvent::FocusIn)
            ShowPickedInStatusBar();
        else if (event->type() == QEvent::FocusOut)
            ClearStatusBar();
    }
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool lookupKey =
            key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A disabled group disables the button with it.
        if (lookupKey && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            associate_->isChecked() && isEnabled()) {
            // Returning true keeps the key from the associate. The keypad's Enter carries
            // KeypadModifier, hence the mask above; Shift+F2 passes through.
            click();
            return true;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void TBtnPesquisa::SetShowHint(bool showHint) {
    showHint_ = showHint;
    parentShowHint_ = false;
}

bool TBtnPesquisa::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (!parentShowHint_ && !showHint_) {
            event->accept();
            return true;
        }
        const QString picked = PickedToolTip();
        // The line break goes in only between two texts that both hold something.
        setToolTip(picked.isEmpty() || hint_.isEmpty() ? hint_ + picked : hint_ + QLatin1Char('\n') + picked);
    }
    return QToolButton::event(event);
}

void TBtnPesquisa::UpdateIcon() {
    if (glyph_.isNull()) {
        setIcon(QIcon());
        return;
    }
    const QImage picture = glyph_.toImage().convertToFormat(QImage::Format_ARGB32);
    // Read after the conversion, so that it compares equal to the pixels of both halves, and
    // before the split, so that they share one colour.
    const QRgb transparent = picture.pixel(0, picture.height() - 1);
    // A picture 42 wide with two glyphs gives 21 each: the enabled image starts at 0, the disabled
    // one at 21.
    const int width = picture.width() / numGlyphs_;
    QIcon icon;
    icon.addPixmap(withoutBackground(picture.copy(0, 0, width, picture.height()), transparent),
                   QIcon::Normal);
    // With one glyph the style greys the picture itself for the disabled state.
    if (numGlyphs_ == 2)
        icon.addPixmap(withoutBackground(picture.copy(width, 0, width, picture.height()), transparent),
                       QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(width, picture.height()));
}
