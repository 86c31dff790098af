#include "editor/CommandInsertion.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"

#include <QPlainTextEdit>

void InsertCommandText(QPlainTextEdit& script, const QString& command)
{
    const clsSettings* settings = Globals() ? Globals()->objSettings.get() : nullptr;
    script.insertPlainText(settings && settings->InsertBreak() ? command + QLatin1Char('\n') : command);
}
