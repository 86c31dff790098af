#include "PrintDialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {
namespace {
PrintDialogHandler& Handler()
{
    static PrintDialogHandler handler;
    return handler;
}
} // namespace

bool ShowPrintDialog(QPrinter& printer) { return Handler() && Handler()(printer); }

PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler)
{
    PrintDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool HasPrintDialogHandler() { return bool(Handler()); }

void InstallPrintDialog()
{
    SetPrintDialogHandler([](QPrinter& printer) {
        printer.setCollateCopies(true);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    });
}

} // namespace platform
