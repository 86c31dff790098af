#pragma once
// The window of a document whose script runs: a close asked meanwhile asks
// the user first; a close the user lets stop the run closes the window only
// once its caller is done with it, so a run is never left without its document.

#include <QObject>
#include <QPointer>

#include <functional>

class frmEdit;

class RunningDocument final : public QObject {
public:
    // askToStop asks the user and, when let, the run to end: true when it will.
    RunningDocument(frmEdit& editor, std::function<bool(const frmEdit&)> askToStop);
    // A close asked meanwhile is made again from the event loop.
    ~RunningDocument() override;
    RunningDocument(const RunningDocument&) = delete;
    RunningDocument& operator=(const RunningDocument&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<frmEdit> m_editor;
    std::function<bool(const frmEdit&)> m_askToStop;
    bool m_closeAsked = false;
};
