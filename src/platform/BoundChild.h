#pragma once
// A program started for this one's sake (a window copy, a question) that must
// never outlive it: the system ends it when this process ends, however it
// ends (killed, crashed), and it ends at once when this process is gone
// before it starts. Started from an argument list, never through a shell.

#include <QString>
#include <QStringList>

class QProcess;

namespace platform {

void StartBoundToThisProcess(QProcess& process, const QString& path, const QStringList& arguments);

} // namespace platform
