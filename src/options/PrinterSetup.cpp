#include "options/PrinterSetup.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "printer/clsPrinter.h"
#include "printer/mdlPrinterDecFunctions.h"

QStringList PrinterSetup::PrinterNames() const
{
    QStringList names;
    for (const auto& printer : std::as_const(m_globals.objPrinters))
        names.append(printer->PrinterName());
    return names;
}

int32_t PrinterSetup::RememberedIndex() const
{
    const QString guid = m_globals.objSettings->PrinterType();
    for (qsizetype index = 0; index < m_globals.objPrinters.size(); ++index)
        if (m_globals.objPrinters[index]->PrinterGUID().compare(guid, Qt::CaseInsensitive) == 0)
            return int32_t(index);
    return -1;
}

QString PrinterSetup::ChoosePrinter(int32_t index)
{
    const auto& chosen = m_globals.objPrinters.at(index);
    if (mdlPrinterDecFunctions::SetCurrentPrinterByGUID(chosen->PrinterGUID()))
        return QString();
    return QStringLiteral("The printer ") + chosen->PrinterName() +
           QStringLiteral(" could not be loaded. The printer was not changed.");
}

PrinterSetup::WidthList PrinterSetup::Widths() const
{
    WidthList list;
    const clsPrinter* current = m_globals.objCurrentPrinter.get();
    if (!current || current->WidthOptionsInMM(0).isEmpty())
        return list;
    const QStringList options = current->AllWidthOptionsInMM();
    for (const QString& option : options)
        list.Entries.append(option + QStringLiteral("mm"));
    list.Selected = int32_t(options.indexOf(m_globals.objSettings->PrinterWidth()));
    return list;
}

PrinterSetup::WidthList PrinterSetup::SettleWidth()
{
    WidthList list = Widths();
    if (list.Entries.isEmpty()) {
        m_globals.objSettings->PrinterWidth = QString();
    } else if (list.Selected < 0) {
        list.Selected = 0;
        StoreWidth(0);
    }
    return list;
}

void PrinterSetup::StoreWidth(int32_t index)
{
    m_globals.objSettings->PrinterWidth = m_globals.objCurrentPrinter->WidthOptionsInMM(index);
}
