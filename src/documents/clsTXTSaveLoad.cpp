#include "clsTXTSaveLoad.h"

#include "documents/SaveLoadScripts.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/CodePage1252.h"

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

QString clsTXTSaveLoad::ImportedText(const QByteArray& bytes, const QString& formatId, const SaveLoadScripts& scripts)
{
    if (formatId.isEmpty() || formatId == QLatin1String("TXTFile") || formatId == QLatin1String("KDSFile"))
        return platform::FromCp1252(scripts.FormatBytes(bytes, scripts.ASCIIFormatID()));
    if (formatId == QLatin1String("MRXFile")) {
        // The MRX editor marked its line breaks with these two characters.
        return platform::FromCp1252(bytes).replace(QStringLiteral("\u00AB\u00BB"), QStringLiteral("<CR><LF>"));
    }
    return QString();
}

int32_t clsTXTSaveLoad::ImportFile(SaveLoadForm& frmEditForm)
{
    const QString formatId = Format() ? Format()->strFormatID : QString();
    const SaveLoadScripts& scripts = *m_manager->Scripts();
    return ImportWith(frmEditForm, [&](const QByteArray& bytes) { return ImportedText(bytes, formatId, scripts); });
}
