#pragma once

#include "ReportRunWatch.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The window's watch of a report's run: the busy cursor until the first row comes, and, once
// the run has lasted half a second, a dialog with the rows read, the pages made, the time gone
// and "Cancelar". The report's screen takes no input while the run lasts (and does not close);
// the program's other screens go on as before.
class TReportProgressDialog : public QDialog, public TReportRunWatch {
    Q_OBJECT
public:
    // Over `screen`.
    explicit TReportProgressDialog(QWidget* screen);
    ~TReportProgressDialog() override;

    static constexpr int showAfterMs = 500;
    static constexpr int updateEveryMs = 100;

    void Begin(const TReportProgress& progress, std::function<void()> cancel) override;
    void Tick(const TReportProgress& progress, qint64 elapsedMs) override;
    void End() override;

    // Esc and the window's close button cancel the run, as "Cancelar" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cancel();
    void ShowBusyCursor(bool shown);
    bool IsOnScreen(QObject* object) const;

    QPointer<QWidget> screen_;
    QLabel* rows_;
    QLabel* pages_;
    QLabel* elapsed_;
    QLabel* state_;
    QPushButton* cancelButton_;
    std::function<void()> cancel_;
    bool running_ = false;
    bool busyCursor_ = false;
    qint64 shownAtMs_ = 0;
};
