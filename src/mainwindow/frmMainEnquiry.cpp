// The main window's share of printer status and parameters: the Tools menu
// items that open their windows, shown as the printer allows.

#include "frmMain.h"

#include "comm/clsCommuncation.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "editor/CommandInsertion.h"
#include "editor/frmEdit.h"
#include "mainwindow/DocumentWindows.h"
#include "printer/PrinterDependentMenus.h"
#include "printer/PrinterEvents.h"
#include "printer/clsPrinter.h"
#include "printer/mdlPrinterDecFunctions.h"
#include "status/frmNewParameters.h"
#include "status/frmNewStatusEnquiry.h"
#include "status/frmParameters.h"
#include "status/frmPollStatus.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// The profile flag that selects the fixed-table parameter window.
constexpr int32_t kFixedParameterTable = 0x10;

// The name of the listed profile the settings select; empty when none has its GUID.
QString SelectedProfileName()
{
    return mdlPrinterDecFunctions::GetPrinterNameFromGUID(Globals()->objSettings->PrinterType());
}

} // namespace

void frmMain::BuildStatusCommands()
{
    QMenu* tools = TopMenu(QStringLiteral("&Tools"));
    m_parametersAction = tools->addAction(QStringLiteral("P&arameter Settings..."));
    m_statusEnquiryAction = tools->addAction(QStringLiteral("&Status Enquiry (ENQ)..."));
    m_pollStatusAction = tools->addAction(QStringLiteral("&Poll Printer Status..."));
    m_parametersAction->setObjectName(QStringLiteral("mnuToolsParameters"));
    m_statusEnquiryAction->setObjectName(QStringLiteral("mnuToolsStatusEnquiry"));
    m_pollStatusAction->setObjectName(QStringLiteral("mnuToolsPollStatus"));
    for (QAction* item : {m_parametersAction, m_statusEnquiryAction, m_pollStatusAction}) {
        item->setVisible(false);
        RefusedDuringWork(item);
    }

    connect(m_parametersAction, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(kSendRefusal))
            return;
        const std::shared_ptr<clsPrinter> printer = Globals()->objCurrentPrinter;
        if (printer && (printer->LegacyInterfaceFlags() & kFixedParameterTable)) {
            frmParameters window(
                *clsIO, printer, SelectedProfileName(),
                [this](const QString& command) {
                    frmEdit* editor = ActiveEditor();
                    if (!editor)
                        return false;
                    InsertCommandText(*editor->txtEdit, command);
                    return true;
                },
                this);
            window.exec();
            return;
        }
        frmNewParameters window(
            *clsIO, printer,
            [this]() -> QPlainTextEdit* {
                frmEdit* editor = ActiveEditor();
                return editor ? editor->txtEdit : nullptr;
            },
            int32_t(m_documents->Editors().size()), this);
        window.exec();
    });
    connect(m_statusEnquiryAction, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(kSendRefusal) || !clsIO->bolCheckReadReady(false))
            return;
        frmNewStatusEnquiry window(*clsIO, Globals()->objCurrentPrinter, this);
        window.exec();
    });
    connect(m_pollStatusAction, &QAction::triggered, this, [this] {
        if (RefusedWhileBusy(kSendRefusal) || !clsIO->bolCheckReadReady(false))
            return;
        frmPollStatus window(*clsIO, Globals()->objCurrentPrinter, SelectedProfileName(), this);
        window.exec();
    });
    connect(Globals()->objPrinterEvents.get(), &PrinterEvents::CurrentPrinterChanged, this,
            [this](const std::shared_ptr<const clsPrinter>& printer, const PrinterDependentMenus& menus) {
                m_parametersAction->setVisible(printer && !menus.VkqSettings && menus.ToolsItemVisible(ToolsSettings));
                m_statusEnquiryAction->setVisible(menus.ToolsItemVisible(ToolsStatusEnquiry));
                m_pollStatusAction->setVisible(menus.ToolsItemVisible(ToolsPollStatus));
            });
}
