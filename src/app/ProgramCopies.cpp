#include "ProgramCopies.h"

#include <QProcess>

namespace ProgramCopies {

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
