#pragma once
// Whose byte count the kiosk upload window's work uses, and whether a Cancel
// is the run's. On its own the window clears the count after each transfer,
// for the next. Opened by a running script, the window works inside the run:
// the run's count goes on across the window's transfers, so what the run
// states is what it sent. (The connection itself keeps a run's Cancel set
// until the run ends.)

class clsCommuncation;

class KioskWorkAccount {
public:
    enum class Owner { Window, Run };

    KioskWorkAccount(clsCommuncation& connection, Owner owner);

    bool InsideRun() const { return m_owner == Owner::Run; }
    // The window's step has shown its count.
    void ClearCount();
    // Inside a run a Cancel stops the run, and with it the window's work: a
    // file cut short leaves a hole that nothing of the run may follow.
    bool RunStopped() const;

private:
    clsCommuncation& m_connection;
    Owner m_owner;
};
