#pragma once
// The script commands that talk with the printer and the host window, one
// family to a unit. Each is a script::CommandHandler working through the
// services alone, so that a fake services object can drive it.

#include "script/ScriptHandler.h"

#include <QString>

#include <cstdint>

namespace script::commands {

// Posting to the host's return-data panel (Posting.cpp).
int32_t ExecPost(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPostFormat(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPostImage(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPostRaw(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Waiting for replies and polling (Waiting.cpp).
int32_t ExecWaitForData(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecWaitForReady(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecWaitForChar(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecWait(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSleep(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPoll(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPurge(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Collecting and checking replies (Collecting.cpp).
int32_t ExecCollect(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecCheckResultAbort(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Connection settings by name, captured and restored (ConnectionSettings.cpp).
int32_t ExecConfigSet(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecConfigGet(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecCapture(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecRestore(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
// A switch value: TRUE, FALSE (any case), else a number other than 0.
bool ParseTrueFalse(const QString& text);

// Requests to the host (HostRequests.cpp).
int32_t ExecSaveFile(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecTree(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecClearPanel(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecExtern(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecXmlLoad(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Dialogs for the person watching the run (Dialogs.cpp).
int32_t ExecMsgBox(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecInputBox(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPickList(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecUserMessage(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecDefaultMsg(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPresenter(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPower(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecStatusUpdate(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// The script's pop-up menu (Menu.cpp).
int32_t ExecMenu(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
// The open port and its settings (PortControl.cpp).
int32_t ExecRecycleIO(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPollEnabled(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecLeavePortsOpen(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSerialControl(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecBaudB(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPortInfo(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecDeviceControl(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecGetPrinterData(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Choosing and finding printers, and pinging the network printer (Detection.cpp).
int32_t ExecPrinter(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecDetect(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecPing(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// The printer's SNMP values and the connection's SNMP sessions (Snmp.cpp).
int32_t ExecSnmp(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);

// Sending files, resources and test slips to the printer whole, through the
// host's upload (StoredFileUploads.cpp).
int32_t ExecFile(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecResource(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecSelfTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecGfxTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecGreyTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
int32_t ExecConfigSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status);
// The caption a test slip of the kind (a clsPrinter::SlipTypes) is sent under.
QString TestSlipCaption(int32_t kind, const QString& slipName);

} // namespace script::commands
