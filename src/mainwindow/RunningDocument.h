#pragma once
// The window of a document whose script runs: a close asked meanwhile stops
// the run, and the window closes only once its caller is done with it, so a
// run is never left without its document.

#include <QObject>
#include <QPointer>

#include <functional>

class frmEdit;

class RunningDocument final : public QObject {
public:
    // stop asks the run to end.
    RunningDocument(frmEdit& editor, std::function<void()> stop);
    // A close asked meanwhile is made again from the event loop.
    ~RunningDocument() override;
    RunningDocument(const RunningDocument&) = delete;
    RunningDocument& operator=(const RunningDocument&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<frmEdit> m_editor;
    std::function<void()> m_stop;
    bool m_closeAsked = false;
};
