#pragma once
// The Options window's change gate: control handlers store a setting only while
// the gate is open, so that setting controls from the settings writes nothing
// back. A fill closes it for its whole length and opens it around the one step
// whose handler is meant to run.

#include <cstdint>

class OptionsGate {
public:
    bool IsOpen() const { return m_closed == 0; }

    // Closed for the lifetime of the object; closings nest.
    class Closed {
    public:
        explicit Closed(OptionsGate& gate) : m_gate(gate) { ++m_gate.m_closed; }
        ~Closed() { --m_gate.m_closed; }
        Closed(const Closed&) = delete;
        Closed& operator=(const Closed&) = delete;

    private:
        OptionsGate& m_gate;
    };

    // Open for the lifetime of the object, whatever closed it; closed again after.
    class Opened {
    public:
        explicit Opened(OptionsGate& gate) : m_gate(gate), m_saved(gate.m_closed) { m_gate.m_closed = 0; }
        ~Opened() { m_gate.m_closed = m_saved; }
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

    private:
        OptionsGate& m_gate;
        int32_t m_saved;
    };

private:
    int32_t m_closed = 0;
};
