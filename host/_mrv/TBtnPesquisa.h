#pragma once

#include "Pesqlista.h"
#include "_db/DataSource.h"

#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QToolButton>
#include <functional>

// The lookup button beside a filter's list choice: a flat picture button that never takes
// the keyboard focus, so pressing it leaves the focus where the user was typing. From the
// keyboard it is pressed on its associate: F2 or Enter on the associate while it is checked
// press the button as a click does, when the button can be pressed. What the associate holds,
// once checked, shows in its tooltip, in the button's under its hint, and in the status bar of
// the main window while the associate has the focus.
class TBtnPesquisa : public QToolButton {
    Q_OBJECT

public:
    explicit TBtnPesquisa(QWidget* parent = nullptr);
    ~TBtnPesquisa() override;

    // The picture: with two glyphs it holds the enabled and the disabled image side by side.
    // The colour of its bottom-left pixel is transparent, so the button's face shows there.
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);

    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    // With ParentShowHint the button shows its hint as every other control does; without it,
    // ShowHint decides. Setting ShowHint drops ParentShowHint.
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parentShowHint) { parentShowHint_ = parentShowHint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint);

    // The choice whose keys press the button.
    QRadioButton* Associate() const { return associate_; }
    void SetAssociate(QRadioButton* associate);
    // Lookup settings kept for the screens that read them; the button itself ignores them.
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* dataSource) { dataSource_ = dataSource; }
    QString EmptyError() const { return emptyError_; }
    void SetEmptyError(const QString& emptyError) { emptyError_ = emptyError; }

    // What the associate holds while it is checked, read afresh each time it is shown, so that
    // it never lags behind a lookup.
    using TPickedReader = std::function<Pesqlista::TPicked()>;
    void SetPicked(const Pesqlista::TPickedNoun& noun, TPickedReader reader);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateIcon();
    // The line that tells what the associate holds; empty while it is unchecked.
    QString PickedLine() const;
    QString PickedToolTip() const;
    // The main window's status bar says what the associate holds, or no longer says it.
    void ShowPickedInStatusBar();
    void ClearStatusBar();

    QPixmap glyph_;
    int numGlyphs_ = 1;
    bool parentShowHint_ = true;
    bool showHint_ = true;
    QPointer<QRadioButton> associate_;
    QString title_;
    QPointer<TDataSource> dataSource_;
    QString emptyError_;
    QString hint_;
    Pesqlista::TPickedNoun pickedNoun_;
    TPickedReader pickedReader_;
    // The window whose status bar shows what was picked, while it does.
    QPointer<QWidget> statusWindow_;
};
