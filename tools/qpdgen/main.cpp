// Writes Quorvel's own printer description files into the folder given.

#include "PrinterDescriptionWriter.h"
#include "QuorvelPrinters.h"

#include <QDir>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: qv_qpdgen <Printers folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        err << "qv_qpdgen: no such folder: " << folder.path() << '\n';
        return 1;
    }
    for (const ShippedPrinterDescription& description : QuorvelPrinterDescriptions()) {
        QSaveFile file(folder.filePath(description.FileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(WritePrinterDescription(description.Record)) < 0 ||
            !file.commit()) {
            err << "qv_qpdgen: cannot write " << file.fileName() << ": " << file.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
