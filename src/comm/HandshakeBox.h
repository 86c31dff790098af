#pragma once
// The progress window's handshake box as the run sets it: fitted to the port
// when the window shows, ticked while the write path waits for the printer,
// shown again by that wait. One rule for every window that draws it.

#include <QString>

struct HandshakeBox {
    // What the box follows on the transmit port.
    enum class Port {
        HardwareSerial, // a COM port with the program's own hardware handshaking
        Network,        // a TCP/IP connection
        Other,
    };

    static inline const QString kClearToSendText = QStringLiteral("Waiting for CTS to Clear");
    static inline const QString kWriteReadyText = QStringLiteral("Waiting for Write Ready");

    // Shown with the window until the port says otherwise.
    bool shown = true;
    bool ticked = false;
    QString text = kClearToSendText;

    // The box for the port the run writes to (the window's DoHSUpdate).
    void FitTo(Port port);

    friend bool operator==(const HandshakeBox&, const HandshakeBox&) = default;
};
