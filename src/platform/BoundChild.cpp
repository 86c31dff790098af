#include "BoundChild.h"

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

void StartBoundToThisProcess(QProcess& process, const QString& path, const QStringList& arguments)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
    });
    process.start(path, arguments);
}

} // namespace platform
