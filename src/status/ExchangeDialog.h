#pragma once
// A modal window that talks to the printer from its own handlers: each
// exchange is counted as work with the printer and owns the connection while
// it runs; a request to close meanwhile cancels the exchange, and the window
// closes once the exchange has returned.

#include "core/WorkScope.h"

#include <QDialog>

#include <memory>

class clsCommuncation;

class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    ExchangeDialog(clsCommuncation& connection, QWidget* parent, WorkKind work = WorkKind::PrinterExchange);

protected:
    // Runs the exchange with the window marked busy, unless one is running or
    // other work has the connection (the user has been told). The exchange's
    // cancel is its own: it is cleared before and after.
    template <typename Body> void Exchange(Body&& body)
    {
        if (m_busy)
            return;
        const std::unique_ptr<WorkScope> work = BeginWork(m_work, [this] { close(); });
        if (!work)
            return;
        BeginExchange();
        body();
        EndExchange();
    }
    bool Busy() const { return m_busy; }
    clsCommuncation& Connection() const { return m_connection; }
    // Controls that must not start a second exchange are disabled meanwhile.
    virtual void SetControlsEnabled(bool enabled) = 0;
    // Everything the window stops when it closes.
    virtual void Stopping() {}
    // Runs once, as soon as the window is first on the screen.
    virtual void FirstShown() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BeginExchange();
    void EndExchange();

    clsCommuncation& m_connection;
    WorkKind m_work;
    bool m_shown = false;
    bool m_busy = false;
    bool m_closeRequested = false;
};
