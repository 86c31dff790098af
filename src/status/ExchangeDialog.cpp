#include "ExchangeDialog.h"

#include "comm/clsCommuncation.h"

#include <QCloseEvent>
#include <QTimer>

ExchangeDialog::ExchangeDialog(clsCommuncation& connection, QWidget* parent, WorkKind work)
    : QDialog(parent),
      m_connection(connection),
      m_work(work)
{
}

void ExchangeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(0, this, [this] { FirstShown(); });
}

void ExchangeDialog::BeginExchange()
{
    m_busy = true;
    m_connection.ResetCancelPrint();
    SetControlsEnabled(false);
}

void ExchangeDialog::EndExchange()
{
    m_busy = false;
    m_connection.ResetCancelPrint();
    SetControlsEnabled(true);
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void ExchangeDialog::closeEvent(QCloseEvent* event)
{
    Stopping();
    if (m_busy) {
        m_connection.RequestCancelPrint();
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ExchangeDialog::reject()
{
    if (m_busy) {
        close();
        return;
    }
    Stopping();
    QDialog::reject();
}
