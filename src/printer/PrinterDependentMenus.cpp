#include "PrinterDependentMenus.h"

#include "clsPrinter.h"
#include "colCommands.h"

#include <algorithm>

namespace {

// Feature bits of a profile that change the Tools menu and toolbar.
enum : int32_t {
    PollStatusTool = 0x8,
    StatusEnquiryTool = 0x20,
    BootLoadingTool = 0x100,
    CalibrationTool = 0x200,
    PrinterToolbar = 0x400,
    SettingsInterfaceCaption = 0x800,
};

// The family whose configuration page is printed from the Tools menu.
constexpr int32_t kXmlStatusFamily = 11;

QList<CommandPanelNode> CommandPanel(const colCommands* commands, bool categorize)
{
    QList<CommandPanelNode> roots;
    if (!commands)
        return roots;
    for (const auto& command : *commands) {
        if (!categorize) {
            roots.append({command->DisplayName, false, {}});
            continue;
        }
        auto category = std::find_if(roots.begin(), roots.end(),
                                     [&](const CommandPanelNode& node) { return node.Text == command->Category; });
        if (category == roots.end())
            category = roots.insert(roots.end(), {command->Category, true, {}});
        category->Children.append({command->DisplayName, false, {}});
    }
    for (CommandPanelNode& category : roots) {
        std::stable_sort(category.Children.begin(), category.Children.end(),
                         [](const CommandPanelNode& a, const CommandPanelNode& b) {
                             return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
                         });
    }
    return roots;
}

} // namespace

PrinterDependentMenus BuildPrinterDependentMenus(const clsPrinter& printer, bool CategorizeCommands)
{
    const int32_t flags = printer.LegacyInterfaceFlags();
    const bool bootLoading = flags & (BootLoadingTool | CalibrationTool);
    const bool graphicTest = printer.CanGraphicTest();
    const bool greyTest = printer.CanGreyTest();
    const bool selfTest = printer.CanSelfTest();
    const bool configurationPage = printer.LegacyInterfaceEnum() == kXmlStatusFamily;
    const bool parameters = printer.CanSetParameters();
    const bool statusEnquiry = flags & StatusEnquiryTool;
    const bool pollStatus = flags & PollStatusTool;

    PrinterDependentMenus menus;
    menus.CommandPanel = CommandPanel(printer.CommandCollection().get(), CategorizeCommands);
    menus.ToolsItems = {
        {2, QStringLiteral("&Boot Loading and Calibration..."), bootLoading},
        {5, QStringLiteral("-"), graphicTest || greyTest || selfTest || configurationPage},
        {6, QStringLiteral("&Print Graphic Test Slip"), graphicTest},
        {7, QStringLiteral("Print &Grey Test Slip"), greyTest},
        {8, QStringLiteral("Print Self Test Pa&ge"), selfTest},
        {9, QStringLiteral("Print Config&uration Page"), configurationPage},
        {10, QStringLiteral("-"), parameters || statusEnquiry || pollStatus},
        {11,
         (flags & SettingsInterfaceCaption) ? QStringLiteral("VK&Q Settings Interface...")
                                            : QStringLiteral("P&arameter Settings..."),
         parameters},
        {12, QStringLiteral("&Status Enquiry (ENQ)..."), statusEnquiry},
        {13, QStringLiteral("&Poll Printer Status..."), pollStatus},
    };
    menus.VkqSettings = flags & SettingsInterfaceCaption;
    menus.PrinterToolbarButtons = flags & PrinterToolbar;
    menus.ToolbarSetting = menus.PrinterToolbarButtons ? 5 : 4;
    return menus;
}

bool PrinterDependentMenus::ToolsItemVisible(int16_t index) const
{
    for (const ToolsMenuItem& item : ToolsItems)
        if (item.Index == index)
            return item.Visible;
    return false;
}
