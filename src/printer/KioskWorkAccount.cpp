#include "printer/KioskWorkAccount.h"

#include "comm/clsCommuncation.h"

KioskWorkAccount::KioskWorkAccount(clsCommuncation& connection, Owner owner) : m_connection(connection), m_owner(owner)
{
}

void KioskWorkAccount::ClearCount()
{
    if (!InsideRun())
        m_connection.BytesWritten = 0;
}

bool KioskWorkAccount::RunStopped() const { return InsideRun() && m_connection.CancelPrint(); }
