#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QToolButton;

// A day/month/year date edit: a masked edit (99/99/9999, unfilled places shown as "_") with
// a drop-down button at its right that opens a calendar. It takes the focus, the tab order
// and the font as one control does; the focus goes to its edit.
//
// Keys for a date without typing it: "h" types today (hoje); "+" and "-" move the date a day,
// Page Up and Page Down a month, from today while the edit is blank. Alt+Down and F4 open the
// calendar, whose "Hoje" button picks today. Whatever they put in the edit is typed into it
// key by key, through the edit's own key handling, as the user's typing is.
class TDateEditPlus : public QWidget {
    Q_OBJECT

public:
    explicit TDateEditPlus(QWidget* parent = nullptr);

    // The text typed, separators included; empty while no digit has been typed, so a date
    // edit left alone tests blank.
    QString Text() const;
    // The text exactly as the edit shows it, unfilled places included ("12/__/____").
    QString EditText() const;
    void setText(const QString& text);

    // True when the text is a real date, day/month/four-digit year.
    bool IsDateValid() const;
    // The date entered, at midnight, or at the current time of day with SaveTime; an invalid
    // value while the text is blank or not a date.
    QDateTime GetDate() const;
    bool SaveTime() const { return saveTime_; }
    void SetSaveTime(bool saveTime) { saveTime_ = saveTime; }

    // The text colour while the text is a valid date.
    QColor ValidDateColor() const { return validDateColor_; }
    void SetValidDateColor(const QColor& color);
    // The background of the edit.
    QColor Color() const;
    void SetColor(const QColor& color);
    // Seven weekday names, Sunday first: a valid date's weekday is the edit's hint.
    QStringList NomeSemana() const { return nomeSemana_; }
    void SetNomeSemana(const QStringList& names);
    QPixmap ButtonBitmap() const { return buttonBitmap_; }
    void SetButtonBitmap(const QPixmap& bitmap);

    // Types the date into the edit as the user types one, in place of what it held.
    void TypeDate(const QDate& date);

    QLineEdit* LineEdit() const { return edit_; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The date of the text; invalid while the text is not a whole valid date.
    QDate EnteredDate() const;
    void UpdateAppearance();
    // The keys of the class comment; false for any other key, which the edit takes.
    bool DateKey(const QKeyEvent& key);
    void ShowCalendar();
    void PickDate(const QDate& date);

    QLineEdit* edit_;
    QToolButton* button_;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QPixmap buttonBitmap_;
    QColor validDateColor_ = Qt::blue;
    QColor color_;
    QStringList nomeSemana_;
    bool saveTime_ = false;
};
