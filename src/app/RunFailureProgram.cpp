#include "RunFailureProgram.h"

#include "platform/DisplayEnvironment.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/PlatformStart.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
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
    const QString need = QStringLiteral("Quorvel needs a display to show the run's failure");
    const platform::DisplayOffer offer = platform::OfferedDisplay();
    if (offer.state != platform::DisplayOffer::Reachable) {
        std::fprintf(stderr, "%s, and %s.\n", qUtf8Printable(need), qUtf8Printable(offer.Missing()));
        return 1;
    }
    platform::PlatformStart start(offer, need);
    // The title and text are no options of the toolkit's, whatever they begin with.
    platform::PlatformArguments arguments(argc - 2, argv, offer.platform);
    QApplication application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    platform::InstallMessageBoxDialogs();
    (void)platform::MsgBox(said, platform::MsgButtons::OK, platform::MsgIcon::Critical, title);
    return 0;
}

} // namespace RunFailureProgram
