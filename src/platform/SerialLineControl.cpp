#include "platform/SerialLineControl.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>

namespace platform {

int SerialLineEscape(int fd, SerialLineFunction function)
{
    int line = 0;
    int result = -1;
    switch (function) {
    case SerialLineFunction::SetXoff:
        result = ::tcflow(fd, TCOOFF);
        break;
    case SerialLineFunction::SetXon:
        result = ::tcflow(fd, TCOON);
        break;
    case SerialLineFunction::SetRts:
    case SerialLineFunction::ClearRts:
        line = TIOCM_RTS;
        break;
    case SerialLineFunction::SetDtr:
    case SerialLineFunction::ClearDtr:
        line = TIOCM_DTR;
        break;
    case SerialLineFunction::SetBreak:
        result = ::ioctl(fd, TIOCSBRK);
        break;
    case SerialLineFunction::ClearBreak:
        result = ::ioctl(fd, TIOCCBRK);
        break;
    }
    if (line != 0) {
        const bool raise = function == SerialLineFunction::SetRts || function == SerialLineFunction::SetDtr;
        result = ::ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &line);
    }
    return result == 0 ? 0 : errno;
}

} // namespace platform

namespace platform {

bool ReportsModemLines(int fd)
{
    int lines = 0;
    return ::ioctl(fd, TIOCMGET, &lines) == 0;
}

bool SetLineSettings(int fd, int32_t baud, int dataBits, char parity)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    settings.c_cflag |= (dataBits == 7 ? CS7 : CS8) | CREAD | CLOCAL;
    if (parity != 'N')
        settings.c_cflag |= parity == 'O' ? tcflag_t(PARENB | PARODD) : tcflag_t(PARENB);
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    return ::cfsetspeed(&settings, speed_t(baud)) == 0 && ::tcsetattr(fd, TCSAFLUSH, &settings) == 0;
}

SpeedChange ChangeLineSpeed(int fd, int32_t baud)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return SpeedChange::NotRead;
    if (::cfsetspeed(&settings, speed_t(baud)) != 0 || ::tcsetattr(fd, TCSANOW, &settings) != 0)
        return SpeedChange::NotSet;
    return SpeedChange::Changed;
}

} // namespace platform
