#include "app/ProgramMain.h"
#include "core/ErrorReporter.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    ErrorReporter::TrapUncaughtFailures();
    // The registry and its settings outlive no window: the last one closing ends the run.
    const int early = ProgramMain::Main(application, QApplication::arguments().mid(1));
    if (early >= 0)
        return early;
    return QApplication::exec();
}
