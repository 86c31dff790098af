#include "fonteditor/ErrorHandler.h"
#include "fonteditor/FontDocument.h"
#include "fonteditor/FrmMain.h"
#include "fonteditor/GlyphoraProgram.h"
#include "fonteditor/frmSplash.h"
#include "platform/SessionEnd.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/glyphora.png")));
    QApplication::setOrganizationName(QStringLiteral("Norvale"));
    GlyphoraProgram::InstallProgramServices();
    GlyphoraError::EnableErrorTrapping();

    frmSplash splash;
    splash.bolForceStayOpen = true;
    splash.ShowFading();
    splash.SetStatus(QStringLiteral("Initilizing Type Engine..."));
    QApplication::processEvents();

    FontDocument& font = DeclareModule::Font();
    font.SetName(QStringLiteral("Untitled"));
    font.SetAllCharSizes(32, 32);
    splash.SetStatus(QStringLiteral("Loading Forms..."));
    FrmMain window(font);
    // The end of the session closes the window as the user would.
    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::EndRequested, &window, &QWidget::close);
    window.showMaximized();
    // A font file the desktop opens with this program is named after the program.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        window.OpenFontFile(arguments.at(1));
    splash.SetStatus(QString());
    splash.raise();
    splash.StartHangTimer();
    splash.bolForceStayOpen = false;
    return QApplication::exec();
}
