#include "ProgramCopies.h"

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace ProgramCopies {

void StartBoundToRun(QProcess& process, const QString& path, const QStringList& arguments)
{
    const pid_t run = ::getpid();
    process.setChildProcessModifier([run] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != run)
            ::_exit(1);
    });
    process.start(path, arguments);
}

bool StartDetached(const QString& path, const QStringList& arguments)
{
    QProcess copy;
    copy.setProgram(path);
    copy.setArguments(arguments);
    copy.setStandardInputFile(QProcess::nullDevice());
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    // Qt starts a detached program in a session of its own.
    return copy.startDetached();
}

} // namespace ProgramCopies
