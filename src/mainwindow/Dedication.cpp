#include "mainwindow/Dedication.h"

namespace Dedication {

bool Offered(const QDate& today) { return today.month() == 4 && today.day() >= 18 && today.day() <= 23; }

QString Text()
{
    return QStringLiteral(
        "This program is dedicated to the people who keep the printers running: the service technicians, "
        "integrators and testers who spend their days between a workbench, a terminal and a roll of paper.\r\n\r\n"
        "Every command in the script language began as a question somebody at a printer could not answer fast "
        "enough. The answers were collected here, one tool at a time, so that the next person would find them "
        "waiting. This message is offered on the Help menu between 18 and 23 April each year.\r\n\r\n"
        "Thank you, and may your paper never jam.");
}

} // namespace Dedication
