#include "mainwindow/frmMain.h"

#include "script/commands/mdlCnslGme.h"

void frmMain::RunConsole() { mdlCnslGme::RunConsole(this); }
