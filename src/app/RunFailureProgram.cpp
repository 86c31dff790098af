#include "RunFailureProgram.h"

#include "ProgramCopyStart.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"

#include <QFileInfo>

#include <cstring>

namespace RunFailureProgram {

// Its own title: a box from a job run in the background says which job failed.
QString FailureTitle(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return name.isEmpty() ? QStringLiteral("Quorvel: a command-line run failed")
                          : QStringLiteral("Quorvel: the run of %1 failed").arg(name);
}

bool Called(int argc, char** argv) { return argc == 4 && std::strcmp(argv[1], kSwitch) == 0; }

int Main(int argc, char** argv)
{
    const QString title = QString::fromUtf8(argv[2]);
    const QString said = QString::fromUtf8(argv[3]);
    // The title and text are no options of the toolkit's, whatever they begin with.
    const ProgramCopyStart start(argc - 2, argv, QStringLiteral("Quorvel needs a display to show the run's failure"));
    if (!start.Started())
        return 1;
    platform::InstallMessageBoxDialogs();
    (void)platform::MsgBox(said, platform::MsgButtons::OK, platform::MsgIcon::Critical, title);
    return 0;
}

} // namespace RunFailureProgram
