#include "RunFailureProgram.h"

#include "platform/DisplayEnvironment.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "platform/PlatformStart.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace RunFailureProgram {

bool Called(int argc, char** argv) { return argc == 3 && std::strcmp(argv[1], kSwitch) == 0; }

int Main(int argc, char** argv)
{
    const QString said = QString::fromUtf8(argv[2]);
    const QString need = QStringLiteral("Quorvel needs a display to show the run's failure");
    const platform::DisplayOffer offer = platform::OfferedDisplay();
    if (offer.state != platform::DisplayOffer::Reachable) {
        std::fprintf(stderr, "%s, and %s.\n", qUtf8Printable(need), qUtf8Printable(offer.Missing()));
        return 1;
    }
    platform::PlatformStart start(offer, need);
    // The text is no option of the toolkit's, whatever it begins with.
    platform::PlatformArguments arguments(argc - 1, argv, offer.platform);
    QApplication application(arguments.Count(), arguments.Values());
    start.ApplicationMade();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    platform::InstallMessageBoxDialogs();
    (void)platform::MsgBox(said, platform::MsgButtons::OK, platform::MsgIcon::Critical);
    return 0;
}

} // namespace RunFailureProgram
