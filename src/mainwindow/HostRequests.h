#pragma once
// The main window's answers to the numbered requests a running script makes
// of its host.

#include "core/PickFromList.h"
#include "script/PrinterRequests.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// What the answers need of the main window and the printer profiles.
class HostRequestTarget {
public:
    virtual ~HostRequestTarget() = default;

    // The GUID of the first listed profile with exactly that name; empty when none.
    virtual QString GetPrinterGUIDFromName(const QString& name) const = 0;
    virtual QString CurrentPrinterType() const = 0;
    virtual bool SetCurrentPrinterByGUID(const QString& guid) = 0;
    virtual QString CurrentPrinterName() const = 0;
    // The current profile's width options in millimetres; empty when it has none.
    virtual QStringList CurrentWidthOptions() const = 0;
    virtual QString PrinterWidth() const = 0;
    virtual void SetPrinterWidth(const QString& width) = 0;
    // The index of the user's choice among the items; -1 when none was chosen.
    virtual int32_t PickFromList(const mdlGeneral::PickListRequest& request) = 0;
    virtual void RefreshComStatus() = 0;
    virtual void ClearReturnData() = 0;
    // Stands for the main window's handle where a request asks for it.
    virtual uint32_t WindowIdentifier() const = 0;
    virtual void ActiveChildFileChanged() = 0;
    // Saves the document whose script is running, as the Save command does;
    // false, once the user has been told, when no window holds that document.
    virtual bool SaveRunningDocument() = 0;
    // The dedication message of the Help menu.
    virtual void ShowDedication() = 0;
    // The crash test request serves debugging sessions only.
    virtual bool DebugChecked() const = 0;
    // Shows the console placeholder until the user leaves it.
    virtual void RunConsole() = 0;
    // Shows the kiosk upload window and returns when it is closed.
    virtual void ShowKioskUpload() = 0;
    // Shows the node browser and returns when it is closed.
    virtual void ShowNodeBrowser() = 0;
};

class HostRequests {
public:
    enum : int32_t {
        PrinterGUIDFromName = script::RequestProfileByName,
        SelectPrinterByGUID = script::RequestSelectProfile,
        SelectPrinterByName = script::RequestSelectProfileByName,
        SelectWidth = script::RequestSelectWidth,
        Dedication = 0x5004,
        Console = 0x5005,
        ClearPanel = 0x5006,
        CrashTest = 0x5007,
        MainWindowHandle = 0x5008,
        KioskUpload = 0x5009,
        NodeBrowser = 0x5010,
        SelectWidthOrFirst = script::RequestOfferWidth,
        SaveDocument = 0x5012,
        DocumentChanged = 0x5013,
    };
    static constexpr int32_t ProfileNotFound = 8192;
    static constexpr int32_t WidthNotSupported = 8193;
    static constexpr int32_t ProfileHasNoWidths = 8194;
    static constexpr int32_t NotSupported = 0x1501;
    // "Command not available": the running document has no window to be saved
    // from, or a window the script asked for would wait for a person in a run
    // that nobody may be watching.
    static constexpr int32_t NotAvailable = 0x102B;

    explicit HostRequests(HostRequestTarget& target) : m_target(target) {}

    // Input is code page 1252 text; Result starts as the requester's status
    // and is left alone where a request has nothing to say.
    void Answer(int32_t Code, QByteArray& Input, QByteArray& Output, int32_t& Result);

private:
    // Whether the program's window that waits for a person may be shown; the
    // question filter holds it back, as it does the program's own questions,
    // and then standard error says so and the request fails.
    bool ToolWindowShown(const QString& window, int32_t& Result);
    void SelectPrinter(const QString& guid, int32_t& Result);
    void ChooseWidth(const QString& requested, bool fallBackToFirst, int32_t& Result);

    HostRequestTarget& m_target;
};
