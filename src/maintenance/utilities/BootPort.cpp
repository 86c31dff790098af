#include "BootPort.h"

namespace BootPort {

bool IsSerialPort(const QString& portText)
{
    return portText.contains(QLatin1String("COM")) || portText.startsWith(QLatin1String("/dev/"));
}

} // namespace BootPort
