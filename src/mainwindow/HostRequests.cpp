#include "mainwindow/HostRequests.h"

#include "core/RaisedError.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "platform/QuestionFilter.h"

void HostRequests::Answer(int32_t Code, QByteArray& Input, QByteArray& Output, int32_t& Result)
{
    const QString text = platform::FromCp1252(Input);
    switch (Code) {
    case PrinterGUIDFromName:
        Output = platform::ToCp1252(m_target.GetPrinterGUIDFromName(text));
        return;
    case SelectPrinterByGUID:
        if (text != m_target.CurrentPrinterType())
            SelectPrinter(text, Result);
        return;
    case SelectPrinterByName:
        SelectPrinter(m_target.GetPrinterGUIDFromName(text), Result);
        return;
    case SelectWidth:
    case SelectWidthOrFirst:
        ChooseWidth(text, Code == SelectWidthOrFirst, Result);
        return;
    case Dedication:
        m_target.ShowDedication();
        return;
    case Console:
        if (ToolWindowShown(QStringLiteral("the console"), Result))
            m_target.RunConsole();
        return;
    case ClearPanel:
        m_target.ClearReturnData();
        return;
    case CrashTest:
        if (!m_target.DebugChecked())
            break;
        throw RaisedError(int32_t(0x8004004D), QStringLiteral("ExternalRequest"),
                          QStringLiteral("Crash Handling Test Function"));
    case MainWindowHandle: {
        const uint32_t handle = m_target.WindowIdentifier();
        Input = QByteArray(4, '\0');
        for (int i = 0; i < 4; ++i)
            Input[i] = char(handle >> (8 * i));
        Result = 0;
        return;
    }
    case KioskUpload:
        if (ToolWindowShown(QStringLiteral("the Transfer File window"), Result))
            m_target.ShowKioskUpload();
        return;
    case NodeBrowser:
        if (ToolWindowShown(QStringLiteral("the Node Browser"), Result))
            m_target.ShowNodeBrowser();
        return;
    case SaveDocument:
        if (!m_target.SaveRunningDocument())
            Result = NotAvailable;
        return;
    case DocumentChanged:
        m_target.ActiveChildFileChanged();
        return;
    default:
        break;
    }
    Result = NotSupported;
}

bool HostRequests::ToolWindowShown(const QString& window, int32_t& Result)
{
    if (platform::QuestionShown(platform::Asker::Program))
        return true;
    platform::SayUnasked(platform::ProgramTitle(),
                         QStringLiteral("The script asked for %1, a window that waits for a person, which a "
                                        "command-line run does not show.")
                             .arg(window));
    Result = NotAvailable;
    return false;
}

void HostRequests::SelectPrinter(const QString& guid, int32_t& Result)
{
    if (!m_target.SetCurrentPrinterByGUID(guid))
        Result = ProfileNotFound;
    m_target.RefreshComStatus();
}

void HostRequests::ChooseWidth(const QString& requested, bool fallBackToFirst, int32_t& Result)
{
    const QStringList options = m_target.CurrentWidthOptions();
    if (options.isEmpty() || options.first().isEmpty()) {
        m_target.SetPrinterWidth(QString());
        if (!requested.isEmpty())
            Result = fallBackToFirst ? 0 : ProfileHasNoWidths;
        return;
    }
    if (requested.isEmpty()) {
        mdlGeneral::PickListRequest request;
        request.Items = options;
        request.Suffix = QStringLiteral("mm");
        request.Prompt = QStringLiteral("Select a width option for the %1.").arg(m_target.CurrentPrinterName());
        request.Caption = QStringLiteral("Select Printer Width");
        request.ShowCancel = true;
        const int32_t chosen = m_target.PickFromList(request);
        if (chosen >= 0 && chosen < options.size())
            m_target.SetPrinterWidth(options[chosen]);
        // A cancel keeps the width, unless it is none of this profile's, as after a change of printer.
        else if (!options.contains(m_target.PrinterWidth()))
            m_target.SetPrinterWidth(options.first());
    } else if (options.contains(requested)) {
        m_target.SetPrinterWidth(requested);
    } else if (fallBackToFirst) {
        m_target.SetPrinterWidth(options.first());
        Result = 0;
    } else {
        Result = WidthNotSupported;
    }
    m_target.RefreshComStatus();
}
