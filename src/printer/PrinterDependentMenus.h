#pragma once
// What the main window shows for the current printer: its command panel, the
// printer-dependent Tools menu items and the two printer toolbar buttons.

#include <QList>
#include <QString>

#include <cstdint>

class clsPrinter;

// A node of the command panel; key and text are the same.
struct CommandPanelNode {
    QString Text;
    // Category nodes are bold.
    bool Bold = false;
    // In the order they are shown.
    QList<CommandPanelNode> Children;
};

struct ToolsMenuItem {
    // Index of the item in the Tools menu.
    int16_t Index = 0;
    QString Caption;
    bool Visible = false;
};

// Indexes of the Tools items that open a window or send a page of their own.
enum ToolsItemIndex : int16_t {
    ToolsBootLoading = 2,
    ToolsGraphicTestSlip = 6,
    ToolsGreyTestSlip = 7,
    ToolsSelfTestSlip = 8,
    ToolsConfigurationPage = 9,
    ToolsSettings = 11,
    ToolsStatusEnquiry = 12,
    ToolsPollStatus = 13,
};

struct PrinterDependentMenus {
    // Root nodes in the order shown; the first node is the one to select.
    QList<CommandPanelNode> CommandPanel;
    // The Tools menu items whose visibility follows the printer, separators included.
    QList<ToolsMenuItem> ToolsItems;
    // The settings item (11) opens the VKQ window rather than a parameter window.
    bool VkqSettings = false;
    // Toolbar buttons 3 and 4.
    bool PrinterToolbarButtons = false;
    // The value of the toolbar setting that follows the printer: 5 with the buttons, else 4.
    int32_t ToolbarSetting = 4;

    // Whether the Tools item of that index is shown; false for an index not listed.
    bool ToolsItemVisible(int16_t index) const;
};

// With CategorizeCommands one bold node per category (in the order of their
// first command) holding its commands sorted by name; without it one node per
// command in collection order.
PrinterDependentMenus BuildPrinterDependentMenus(const clsPrinter& printer, bool CategorizeCommands);
