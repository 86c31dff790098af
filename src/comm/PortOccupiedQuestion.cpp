#include "PortOccupiedQuestion.h"

#include "platform/QuestionFilter.h"

namespace PortOccupiedQuestion {
namespace {
clsCommuncation::PortOccupiedChoice Unasked(const Request& request)
{
    platform::SayUnasked(QStringLiteral("Port Settings Require Attention"),
                         QStringLiteral("The printer %1 of the print spooler is installed on the port %2. Nobody "
                                        "was asked whether to print through its driver or to move it off the port, so "
                                        "the port was left to it and not opened.")
                             .arg(request.printerName, request.portText));
    return clsCommuncation::PortOccupiedChoice::CancelPort;
}

platform::FilteredQuestion<Request, clsCommuncation::PortOccupiedChoice>& Question()
{
    static platform::FilteredQuestion<Request, clsCommuncation::PortOccupiedChoice> question(&Unasked);
    return question;
}
} // namespace

clsCommuncation::PortOccupiedChoice Ask(const Request& request)
{
    return Question().Ask(request, platform::Asker::Program);
}

Handler SetHandler(Handler handler) { return Question().Install(std::move(handler)); }

bool HasHandler() { return Question().HasHandler(); }

} // namespace PortOccupiedQuestion
