#include "TDateEditPlus.h"

#include "_rtl/Clock.h"
#include "_vcl/TypedKeys.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace {
const QString dateFormat = QStringLiteral("dd/MM/yyyy");

bool holdsDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The mask's digit places take whatever Unicode counts as a number: superscripts and
// fractions ("²", "½", typed with AltGr on a Brazilian keyboard) and other scripts' digits,
// none of which a date is written with. A keystroke or a paste that brings one in is undone.
class DateDigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const bool foreignNumber = std::any_of(input.begin(), input.end(), [](QChar c) {
            return c.isNumber() && (c < QLatin1Char('0') || c > QLatin1Char('9'));
        });
        return foreignNumber ? Invalid : Acceptable;
    }
};

// While no digit has been typed, typing starts at the day wherever the user clicked or the
// cursor was left: the mask would otherwise take the digits from the middle on.
class MaskedDateLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void StartAtDayWhenBlank() {
        if (!holdsDigit(text()))
            setCursorPosition(0);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        StartAtDayWhenBlank();
    }
    void mousePressEvent(QMouseEvent* event) override {
        QLineEdit::mousePressEvent(event);
        StartAtDayWhenBlank();
    }
};
} // namespace

TDateEditPlus::TDateEditPlus(QWidget* parent)
    : QWidget(parent)
    , edit_(new MaskedDateLine(this))
    , button_(new QToolButton(this))
    , nomeSemana_({"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"}) {
    edit_->setInputMask(QStringLiteral("99/99/9999;_"));
    edit_->setValidator(new DateDigitsOnly(edit_));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button_->setArrowType(Qt::DownArrow);
    setFocusPolicy(edit_->focusPolicy());
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &TDateEditPlus::UpdateAppearance);
    connect(button_, &QToolButton::clicked, this, &TDateEditPlus::ShowCalendar);
    resize(100, 21);
    UpdateAppearance();
}

QString TDateEditPlus::Text() const {
    const QString typed = edit_->text();
    return holdsDigit(typed) ? typed : QString();
}

QString TDateEditPlus::EditText() const {
    return edit_->displayText();
}

void TDateEditPlus::setText(const QString& text) {
    edit_->setText(text);
    static_cast<MaskedDateLine*>(edit_)->StartAtDayWhenBlank();
}

QDate TDateEditPlus::EnteredDate() const {
    if (!edit_->hasAcceptableInput())
        return QDate();
    return QDate::fromString(edit_->text(), dateFormat);
}

bool TDateEditPlus::IsDateValid() const {
    return EnteredDate().isValid();
}

QDateTime TDateEditPlus::GetDate() const {
    const QDate date = EnteredDate();
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, saveTime_ ? QTime::currentTime() : QTime(0, 0));
}

void TDateEditPlus::TypeDate(const QDate& date) {
    // From the first place on: the mask takes each digit over the one there, and skips the
    // separators itself.
    TypedKeys::Press(edit_, Qt::Key_Home);
    TypedKeys::Type(edit_, date.toString(QStringLiteral("ddMMyyyy")));
}

bool TDateEditPlus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && DateKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TDateEditPlus::DateKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((key.key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
        (key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        ShowCalendar();
        return true;
    }
    // "+" is a shifted key on many keyboards; Ctrl and Alt make other commands of these keys.
    if (modifiers & ~Qt::ShiftModifier)
        return false;
    if (key.key() == Qt::Key_H) {
        TypeDate(Clock::Today());
        return true;
    }
    int days = 0;
    int months = 0;
    if (key.key() == Qt::Key_Plus)
        days = 1;
    else if (key.key() == Qt::Key_Minus)
        days = -1;
    else if (key.key() == Qt::Key_PageUp)
        months = 1;
    else if (key.key() == Qt::Key_PageDown)
        months = -1;
    else
        return false;
    // A date half typed is the user's to finish: it is not replaced by one made up from it.
    QDate date = EnteredDate();
    if (!date.isValid() && !Text().isEmpty())
        return true;
    if (!date.isValid())
        date = Clock::Today();
    TypeDate(date.addDays(days).addMonths(months));
    return true;
}

void TDateEditPlus::SetValidDateColor(const QColor& color) {
    validDateColor_ = color;
    UpdateAppearance();
}

QColor TDateEditPlus::Color() const {
    return color_.isValid() ? color_ : palette().color(QPalette::Base);
}

void TDateEditPlus::SetColor(const QColor& color) {
    color_ = color;
    UpdateAppearance();
}

void TDateEditPlus::SetNomeSemana(const QStringList& names) {
    nomeSemana_ = names;
    UpdateAppearance();
}

void TDateEditPlus::SetButtonBitmap(const QPixmap& bitmap) {
    buttonBitmap_ = bitmap;
    button_->setArrowType(bitmap.isNull() ? Qt::DownArrow : Qt::NoArrow);
    button_->setIcon(QIcon(bitmap));
    if (!bitmap.isNull())
        button_->setIconSize(bitmap.size());
}

QSize TDateEditPlus::sizeHint() const {
    return QSize(100, edit_->sizeHint().height());
}

void TDateEditPlus::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A square button, never wider than half the control; the edit takes the rest.
    const int buttonWidth = std::min(height(), width() / 2);
    edit_->setGeometry(0, 0, width() - buttonWidth, height());
    button_->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

void TDateEditPlus::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        UpdateAppearance();
}

void TDateEditPlus::UpdateAppearance() {
    const QDate date = EnteredDate();
    // The edit's own palette holds only our two roles; the rest follows the control's.
    QPalette colours = edit_->palette();
    const QColor text = date.isValid() ? validDateColor_ : palette().color(QPalette::Text);
    colours.setColor(QPalette::Active, QPalette::Text, text);
    colours.setColor(QPalette::Inactive, QPalette::Text, text);
    colours.setColor(QPalette::Base, Color());
    edit_->setPalette(colours);
    setToolTip(date.isValid() ? nomeSemana_.value(date.dayOfWeek() % 7) : QString());
}

void TDateEditPlus::ShowCalendar() {
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        popup_->setObjectName(QStringLiteral("calendario"));
        calendar_ = new QCalendarWidget(popup_);
        auto* today = new QPushButton(QStringLiteral("&Hoje"), popup_);
        today->setObjectName(QStringLiteral("btnHoje"));
        today->setAutoDefault(false);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 4);
        layout->setSpacing(4);
        layout->addWidget(calendar_);
        layout->addWidget(today, 0, Qt::AlignHCenter);
        connect(calendar_, &QCalendarWidget::clicked, this, &TDateEditPlus::PickDate);
        connect(calendar_, &QCalendarWidget::activated, this, &TDateEditPlus::PickDate);
        connect(today, &QPushButton::clicked, this, [this] { PickDate(Clock::Today()); });
    }
    const QDate date = EnteredDate();
    calendar_->setSelectedDate(date.isValid() ? date : Clock::Today());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

void TDateEditPlus::PickDate(const QDate& date) {
    popup_->hide();
    edit_->setFocus();
    TypeDate(date);
}
