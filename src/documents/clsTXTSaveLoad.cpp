#include "clsTXTSaveLoad.h"

#include "core/clsGlobalObjects.h"
#include "platform/CodePage1252.h"
#include "script/commands/clsFormatter.h"

namespace {
// The text conversion when no settings say whether high characters are shown.
constexpr int32_t kPlainAsciiFormat = 8;
} // namespace

void clsTXTSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    if (!(bit & CapabilityImport))
        return;
    const QString labels = QStringLiteral("Norvale Label Files");
    AddRegistration(collection, bit, QStringLiteral("Text File"), QStringLiteral("*.txt"), QStringLiteral("TXTFile"));
    AddRegistration(collection, bit, labels, QStringLiteral("*.kds"), QStringLiteral("TXTFile"));
    AddRegistration(collection, bit, labels, QStringLiteral("*.lbl"), QStringLiteral("TXTFile"));
    AddRegistration(collection, bit, labels, QStringLiteral("*.dmp"), QStringLiteral("TXTFile"));
    AddRegistration(collection, bit, QStringLiteral("MRX Editor File"), QStringLiteral("*.mrx"),
                    QStringLiteral("MRXFile"));
}

QString clsTXTSaveLoad::ImportedText(const QByteArray& bytes, const QString& formatId, int32_t asciiFormat)
{
    if (formatId.isEmpty() || formatId == QLatin1String("TXTFile") || formatId == QLatin1String("KDSFile")) {
        clsFormatter formatter;
        formatter.setConversionFormat(asciiFormat);
        QByteArray converted;
        formatter.Format(bytes, converted, int32_t(bytes.size()));
        return platform::FromCp1252(converted);
    }
    if (formatId == QLatin1String("MRXFile")) {
        // The MRX editor marked its line breaks with these two characters.
        return platform::FromCp1252(bytes).replace(QStringLiteral("\u00AB\u00BB"), QStringLiteral("<CR><LF>"));
    }
    return QString();
}

int32_t clsTXTSaveLoad::ImportFile(SaveLoadForm& frmEditForm)
{
    const QString formatId = Format() ? Format()->strFormatID : QString();
    const int32_t asciiFormat = Globals() ? Globals()->ASCIIFormatID() : kPlainAsciiFormat;
    return ImportWith(frmEditForm, [&](const QByteArray& bytes) { return ImportedText(bytes, formatId, asciiFormat); });
}
