#include "core/clsGlobalObjects.h"

#include "SaveLoadInterpreter.h"

#include "comm/clsCommuncationSettings.h"
#include "core/ErrorReport.h"
#include "core/clsError.h"
#include "core/clsUtititles.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/colEdit.h"
#include "emulator/clsEmulatorSettings.h"
#include "graphics/RasterGraphicsConverter.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"
#include "printer/clsQPDSaveLoad.h"
#include "printer/colCommands.h"
#include "script/clsScriptProcessor.h"

#include <QCoreApplication>

#include <cstdlib>
#include <new>
#include <utility>

namespace {
std::unique_ptr<clsGlobalObjects>& Registry()
{
    static std::unique_ptr<clsGlobalObjects> registry;
    return registry;
}

// The step of creation in progress, named in the message when it fails.
QString g_creationStep;

template <typename T, typename... Args> std::shared_ptr<T> Create(const char* step, Args&&... args)
{
    g_creationStep = QString::fromLatin1(step);
    return std::make_shared<T>(std::forward<Args>(args)...);
}
} // namespace

clsGlobalObjects::clsGlobalObjects()
{
    objEditWindows = Create<colEdit>("Edit Window Collection");
    objError = Create<clsError>("Error Manager");
    objError->objGlobals = this;
    objCurrentPrinter = Create<clsPrinter>("Printer Interface");
    objPrinterEvents = Create<PrinterEvents>("Printer Events");
    objScriptProcessor = Create<clsScriptProcessor>("Script Processor");
    objScriptProcessor->setGraphicsConverter(std::make_unique<RasterGraphicsConverter>());
    Utilities = Create<clsUtititles>("Utilities Object");
    objSaveLoadManager = Create<clsSaveLoadManager>("File Operations Manager", std::make_unique<clsQPDSaveLoad>());
    const auto interpreter = std::make_shared<SaveLoadInterpreter>();
    objSaveLoadManager->SetScripts(interpreter);
    objEditWindows->SetScripts(interpreter);
    g_creationStep = QStringLiteral("Internal Components");
    m_processId = int32_t(QCoreApplication::applicationPid());
}

clsGlobalObjects::~clsGlobalObjects()
{
    objSaveLoadManager.reset();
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

std::optional<QString> clsGlobalObjects::LoadedPrinterGUID() const
{
    if (!objCurrentPrinter)
        return std::nullopt;
    return objCurrentPrinter->PrinterGUID();
}

std::optional<QString> clsGlobalObjects::TransmitPort() const
{
    if (!objCommSettings)
        return std::nullopt;
    return objCommSettings->TransmitPort();
}

namespace {
QList<RecoveryDocument> CopiesOf(const colEdit& windows, bool unsavedOnly)
{
    QList<RecoveryDocument> documents;
    for (const auto& item : windows) {
        const EditDocument* document = item->EditForm();
        if (!document || (unsavedOnly && !document->Changed()))
            continue;
        // Where memory has run out, a document too large to gather costs only its own copy.
        try {
            RecoveryDocument copy{document->DisplayName(), document->Text(), {}};
            for (const EditDocument::Attachment& attachment : document->StoredFiles())
                copy.Attachments.append({attachment.Name, attachment.UncompressedData});
            documents.append(copy);
        } catch (const std::bad_alloc&) {
        }
    }
    return documents;
}
} // namespace

std::optional<QList<RecoveryDocument>> clsGlobalObjects::OpenDocuments() const
{
    if (!objEditWindows)
        return std::nullopt;
    return CopiesOf(*objEditWindows, false);
}

QList<RecoveryDocument> clsGlobalObjects::UnsavedDocuments() const
{
    return objEditWindows ? CopiesOf(*objEditWindows, true) : QList<RecoveryDocument>();
}

void CreateGlobals()
{
    try {
        auto registry = std::make_unique<clsGlobalObjects>();
        InstallGlobals(registry.get());
        Registry() = std::move(registry);
        // A new registry starts outside debugging mode.
        platform::SetTraceEnabled(false);
    } catch (...) {
        const ErrorReport failure = ErrorReport::FromException(QString(), std::current_exception());
        platform::MsgBox(
            QStringLiteral("An error occurred early in the Quorvel startup process in Global Objects "
                           "Manager while configuring the %1. The error was number %2 (0x%3). Quorvel "
                           "will now exit. The description of the error was as follows:\r\n\r\n%4")
                .arg(g_creationStep)
                .arg(failure.ErrorNumber)
                .arg(QString::number(uint32_t(failure.ErrorNumber), 16).toUpper(), failure.ErrorDescription),
            platform::MsgButtons::OK, platform::MsgIcon::Critical);
        std::_Exit(EXIT_FAILURE);
    }
}

void ReleaseGlobals()
{
    InstallGlobals(nullptr);
    Registry().reset();
}
