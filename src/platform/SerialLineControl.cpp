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
