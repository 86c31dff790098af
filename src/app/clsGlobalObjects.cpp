#include "clsGlobalObjects.h"

#include "clsError.h"
#include "clsErrorReport.h"
#include "clsSettings.h"
#include "clsUtititles.h"
#include "comm/clsCommuncationSettings.h"
#include "editor/colEdit.h"
#include "emulator/clsEmulatorSettings.h"
#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"
#include "printer/clsPrinterEvents.h"
#include "printer/colCommands.h"
#include "script/clsScriptProcessor.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {
std::unique_ptr<clsGlobalObjects>& Registry()
{
    static std::unique_ptr<clsGlobalObjects> registry;
    return registry;
}

// The step of creation in progress, named in the message when it fails.
QString g_creationStep;

template <typename T>
std::shared_ptr<T> Create(const char* step)
{
    g_creationStep = QString::fromLatin1(step);
    return std::make_shared<T>();
}
} // namespace

clsGlobalObjects::clsGlobalObjects()
{
    objEditWindows = Create<colEdit>("Edit Window Collection");
    objError = Create<clsError>("Error Manager");
    objError->objGlobals = this;
    objCurrentPrinter = Create<clsPrinter>("Printer Interface");
    objPrinterEvents = Create<clsPrinterEvents>("Printer Events");
    objScriptProcessor = Create<clsScriptProcessor>("Script Processor");
    Utilities = Create<clsUtititles>("Utilities Object");
    g_creationStep = QStringLiteral("Internal Components");
    m_processId = int32_t(QCoreApplication::applicationPid());
}

clsGlobalObjects::~clsGlobalObjects()
{
    objSettings.reset();
    objEMUsettings.reset();
    objEditWindows.reset();
    objError.reset();
    objXMLSettings.reset();
    objCommands.reset();
    objCurrentPrinter.reset();
    objPrinters.clear();
    objPrinterEvents.reset();
    objScriptProcessor.reset();
    Utilities.reset();
}

clsSettingsContainer clsGlobalObjects::SettingsContainer() const
{
    return {objSettings, objEMUsettings, objCommSettings, objXMLSettings};
}

QString FormatVersion(int major, int minor, int revision)
{
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor);
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString clsGlobalObjects::FormattedApplicationVersion()
{
    return FormatVersion(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION);
}

void clsGlobalObjects::Setup_DebugChecked(const QString& commandLine)
{
    if (commandLine.contains(QLatin1String("-DEBUG")))
        m_debugChecked = true;
}

int32_t clsGlobalObjects::ASCIIFormatID() const
{
    return objSettings && objSettings->ShowHighASCII() ? 14 : 8;
}

clsGlobalObjects* Globals() { return Registry().get(); }

void CreateGlobals()
{
    try {
        Registry() = std::make_unique<clsGlobalObjects>();
    } catch (...) {
        const clsErrorReport failure = clsErrorReport::FromException(QString(), std::current_exception());
        platform::MsgBox(QStringLiteral("An error occurred early in the Quorvel startup process in Global Objects "
                                        "Manager while configuring the %1. The error was number %2 (0x%3). Quorvel "
                                        "will now exit. The description of the error was as follows:\r\n\r\n%4")
                             .arg(g_creationStep)
                             .arg(failure.ErrorNumber)
                             .arg(QString::number(uint32_t(failure.ErrorNumber), 16).toUpper(),
                                  failure.ErrorDescription),
                         platform::MsgButtons::OK, platform::MsgIcon::Critical);
        std::_Exit(EXIT_FAILURE);
    }
}

void ReleaseGlobals() { Registry().reset(); }
