#include "comm/HandshakeBox.h"

void HandshakeBox::FitTo(Port port)
{
    switch (port) {
    case Port::HardwareSerial:
        shown = true;
        break;
    // The box keeps whether it shows; only what it waits for changes.
    case Port::Network:
        text = kWriteReadyText;
        break;
    case Port::Other:
        shown = false;
        break;
    }
}
