#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/PickFromList.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "editor/frmEdit.h"
#include "mainwindow/CommandPanelWidth.h"
#include "mainwindow/HostRequests.h"
#include "printer/PrinterEvents.h"
#include "printer/clsCommand.h"
#include "printer/clsPrinter.h"
#include "printer/colCommands.h"
#include "printer/mdlPrinterDecFunctions.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>

namespace {

const clsPrinter* CurrentPrinter() { return Globals()->objCurrentPrinter.get(); }

void AddCommandNodes(QTreeWidgetItem* parent, const QList<CommandPanelNode>& nodes)
{
    for (const CommandPanelNode& node : nodes) {
        auto* item = new QTreeWidgetItem(parent, {node.Text});
        QFont font = item->font(0);
        font.setBold(node.Bold);
        item->setFont(0, font);
        AddCommandNodes(item, node.Children);
    }
}

} // namespace

// A command chosen in the panel goes into the active document at the caret.
void frmMain::InsertCommand(QTreeWidgetItem* node)
{
    frmEdit* editor = ActiveEditor();
    const QString command = CommandOfPanelEntry(node);
    if (!editor || command.isEmpty())
        return;
    editor->txtEdit->insertPlainText(command);
    editor->txtEdit->setFocus();
}

QString frmMain::CommandOfPanelEntry(const QTreeWidgetItem* node) const
{
    const clsPrinter* printer = CurrentPrinter();
    if (!node || !printer || !printer->CommandCollection() || node->childCount() > 0)
        return {};
    const auto command = printer->CommandCollection()->Item(node->text(0));
    return command ? command->Command : QString();
}

void frmMain::ConnectPrinterEvents()
{
    connect(lstCommands, &QTreeWidget::itemDoubleClicked, this, &frmMain::InsertCommand);
    // The panel works from the keyboard too: Return on an entry inserts it as a double click does.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), lstCommands, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, [this] { InsertCommand(lstCommands->currentItem()); });
    mnuPrinters = menuBar()->addMenu(QStringLiteral("&Printer"));
    const PrinterEvents* events = Globals()->objPrinterEvents.get();
    connect(events, &PrinterEvents::PrinterListed, this, &frmMain::ListPrinter);
    connect(events, &PrinterEvents::CurrentPrinterChanged, this,
            [this](const std::shared_ptr<const clsPrinter>&, const PrinterDependentMenus& menus) {
                ShowCommandPanel(menus.CommandPanel);
                RefreshComStatus();
            });
    connect(events, &PrinterEvents::ReopenTransmitPort, this, &frmMain::ReopenTransmitPort);
}

void frmMain::ReopenTransmitPort()
{
    // A job keeps the port as it opened it; the new settings take hold once it has ended.
    if (!clsIO->Ownership().Refusal().isEmpty()) {
        connect(&m_busy, &BusyState::Idle, this, &frmMain::ReopenTransmitPort,
                Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection));
        return;
    }
    const PortWork reopening = Working(BusyState::Work::PortReopen, [this] { clsIO->RequestCancelPrint(); });
    clsIO->ClosePorts(false);
    clsIO->QueryOpenPorts(false);
}

// Item n of the menu stands for the listed profile of menu position n.
void frmMain::ListPrinter(int16_t MenuPositionIndex, const QString& Caption)
{
    QList<QAction*> items = mnuPrinters->actions();
    while (items.size() <= MenuPositionIndex) {
        QAction* item = mnuPrinters->addAction(QString());
        const auto index = int16_t(items.size());
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, index] { SelectPrinter(index); });
        items.append(item);
    }
    items[MenuPositionIndex]->setText(Caption);
}

void frmMain::AskPrinterWidth()
{
    QByteArray input;
    QByteArray output;
    int32_t result = 0;
    m_hostRequests->Answer(HostRequests::SelectWidth, input, output, result);
}

void frmMain::SelectPrinter(int16_t MenuPositionIndex)
{
    for (const auto& printer : Globals()->objPrinters) {
        if (printer->MenuPositionIndex() != MenuPositionIndex)
            continue;
        // Until the user has answered the width question the old width is no width of the new printer.
        m_widthUnsettled = true;
        if (mdlPrinterDecFunctions::SetCurrentPrinterByGUID(printer->PrinterGUID()))
            AskPrinterWidth();
        m_widthUnsettled = false;
        RefreshComStatus();
        break;
    }
    MarkCurrentPrinter();
}

void frmMain::MarkCurrentPrinter()
{
    const clsPrinter* current = CurrentPrinter();
    const QList<QAction*> items = mnuPrinters->actions();
    for (qsizetype index = 0; index < items.size(); ++index)
        items[index]->setChecked(current && current->MenuPositionIndex() == index);
}

void frmMain::ShowCommandPanel(const QList<CommandPanelNode>& nodes)
{
    // Whether the panel is shown is the View menu's choice alone.
    lstCommands->setUpdatesEnabled(false);
    lstCommands->clear();
    AddCommandNodes(lstCommands->invisibleRootItem(), nodes);
    if (lstCommands->topLevelItemCount() > 0)
        lstCommands->setCurrentItem(lstCommands->topLevelItem(0));
    lstCommands->setUpdatesEnabled(true);
    // Once the window is laid out the panel widens for a profile with longer entries.
    const QList<int> sizes = m_commandSplitter->sizes();
    if (!lstCommands->isHidden() && sizes.size() == 2 && sizes[0] + sizes[1] > 0) {
        const int room = sizes[0] + sizes[1];
        const int fitted = CommandPanelWidth::Fitted(sizes[0], CommandPanelWidth::Needed(*lstCommands), room);
        if (fitted != sizes[0])
            m_commandSplitter->setSizes({fitted, room - fitted});
    }
    MarkCurrentPrinter();
}

QString frmMain::GetPrinterGUIDFromName(const QString& name) const
{
    return mdlPrinterDecFunctions::GetPrinterGUIDFromName(name);
}

QString frmMain::CurrentPrinterType() const { return Globals()->objSettings->PrinterType(); }

bool frmMain::SetCurrentPrinterByGUID(const QString& guid)
{
    return mdlPrinterDecFunctions::SetCurrentPrinterByGUID(guid);
}

QString frmMain::CurrentPrinterName() const { return CurrentPrinter() ? CurrentPrinter()->PrinterName() : QString(); }

QStringList frmMain::CurrentWidthOptions() const
{
    return CurrentPrinter() ? CurrentPrinter()->AllWidthOptionsInMM() : QStringList();
}

QString frmMain::PrinterWidth() const { return Globals()->objSettings->PrinterWidth(); }

void frmMain::SetPrinterWidth(const QString& width) { Globals()->objSettings->PrinterWidth = width; }

int32_t frmMain::PickFromList(const mdlGeneral::PickListRequest& request) { return mdlGeneral::PickFromList(request); }
