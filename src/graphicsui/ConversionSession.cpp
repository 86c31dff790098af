#include "graphicsui/ConversionSession.h"

#include "comm/clsCommuncation.h"
#include "core/BinaryToScript.h"
#include "core/FileFunctions.h"
#include "documents/DocumentResources.h"
#include "graphics/GraphicsEncoders.h"
#include "graphics/RasterGraphicsConverter.h"
#include "graphics/mdlConversion.h"
#include "graphicsui/ChosenFiles.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <QLocale>

namespace {

constexpr int32_t kSeqLineWidth = 70;
constexpr uint8_t kLogotypeSlots = 16;

QString NoFileLoaded() { return QStringLiteral("No file has been loaded yet."); }

// The text after the last folder separator of either kind.
bool Send(clsCommuncation& io, const QByteArray& bytes)
{
    return io.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
}

bool SendText(clsCommuncation& io, const QString& text) { return Send(io, platform::ToCp1252(text)); }

QByteArray PrintLogotypeCommand(uint8_t number) { return QByteArray("\x1B\x67", 2) + char(number) + QByteArray(4, 0); }

// How long the printer has to begin its font and logotype list.
constexpr int32_t kListWaitMs = 300;

// Why the printer's font and logotype list shows that the download did not
// land in its slot (the slot was taken, or memory ran out); nothing when the
// slot holds the logotype, or the printer keeps no such list.
std::optional<QString> LogotypeRefusal(clsCommuncation& io, uint8_t slot, QString name)
{
    QByteArray list;
    int32_t received = 0;
    if (io.WriteDataReplyByt(QByteArray("\x1B\x05\x04", 3), list, kListWaitMs, received,
                             clsCommuncation::ReplyUntilQuiet) != 0)
        return std::nullopt;
    const QByteArray label = QByteArray::number(slot).rightJustified(2, '0') + ':';
    for (const QByteArray& line : list.split('\n')) {
        if (!line.startsWith(label))
            continue;
        const QString held = QString::fromLatin1(line.mid(label.size())).trimmed();
        name.remove(QChar(0));
        if (held.endsWith(QLatin1Char(' ') + name))
            return std::nullopt;
        return held.isEmpty()
                   ? QStringLiteral("The printer did not store the logotype in slot %1: its logotype memory may be "
                                    "full.")
                         .arg(slot)
                   : QStringLiteral("The printer did not store the logotype: slot %1 already holds \"%2\". Choose "
                                    "a free logotype number in the options, or erase the printer's logotypes first.")
                         .arg(slot)
                         .arg(held.section(QLatin1Char(' '), 2));
    }
    return std::nullopt;
}

} // namespace

const QList<ConversionSession::OutputKind>& ConversionSession::Kinds()
{
    const QString printerData = QStringLiteral("Save Printer Data File");
    const QString prn = QStringLiteral("*.prn");
    const QString pageFilter = QStringLiteral("Printer Data Files");
    const QString pageKey = QStringLiteral("LastSavePRNFiles");
    const QString kdsKey = QStringLiteral("LastSaveKDSFiles");
    static const QList<OutputKind> kinds = {
        {Logotype, QStringLiteral("Kiosk Legacy &Logotype"), QStringLiteral("Export as logotype."), QString(),
         QStringLiteral("File cannot be converted to logotype."), QStringLiteral("Logotype:"), printerData,
         QStringLiteral("Logotype Files"), QStringLiteral("*.hvl"), QStringLiteral("LastSaveHVLFile")},
        {GraphicsPage, QStringLiteral("&Kiosk Printer Graphic Data Page"), QStringLiteral("Export as graphics page."),
         QString(), QString(), QStringLiteral("RQL Graphics:"), printerData, pageFilter, prn, pageKey},
        {CompressedPage, QStringLiteral("&MRX 9300 Compressed Data Page"),
         QStringLiteral("Export as MRX 9300 compressed graphics page."), QString(), QString(),
         QStringLiteral("RQL Compressed Graphics:"), printerData, pageFilter, prn, pageKey},
        {WideHeadPage, QStringLiteral("&PVS12\\PVS13 Compressed Data Page"),
         QStringLiteral("Export as PVS12\\PVS13 compressed graphics page."), QString(), QString(),
         QStringLiteral("PVS23 Compressed Graphics:"), printerData, pageFilter, prn, pageKey},
        {MRXMGraphics, QStringLiteral("&MRXM Graphics Data"), QStringLiteral("Export as MRXM Graphics."), QString(),
         QStringLiteral("File cannot be converted to MRXM Graphics."), QStringLiteral("MRXM Graphics:"), printerData,
         QStringLiteral("MRXM Data Files"), prn, QStringLiteral("LastSaveMRXMFile")},
        {KDSSegmented, QStringLiteral("&KDS Segmented GFB Graphics Data"),
         QStringLiteral("Export as Segmented GFB KDS graphics."), QStringLiteral("Export as Segmented GFB KDS file."),
         QString(), QStringLiteral("KDS Graphics:"), QStringLiteral("Save KDS File"), QStringLiteral("KDS Files"),
         QStringLiteral("*.kds"), kdsKey},
        {KDSBigBlock, QStringLiteral("KDS Big-Block GFB Graphics Data"),
         QStringLiteral("Export as Raster line GFB KDS graphics."), QStringLiteral("Export as GFB KDS file."),
         QString(), QStringLiteral("KDS Graphics:"), QStringLiteral("Save KDS File"), QStringLiteral("KDS Files"),
         QStringLiteral("*.kds"), kdsKey},
    };
    return kinds;
}

const ConversionSession::OutputKind& ConversionSession::Kind(int32_t code)
{
    for (const OutputKind& kind : Kinds())
        if (kind.code == code)
            return kind;
    return Kinds().front();
}

void ConversionSession::Load()
{
    Options.LogoName = QStringLiteral("Logotype");
    SelectedOption = Logotype;
}

void ConversionSession::Unload()
{
    m_fileLoaded = false;
    m_fileName.clear();
    bolOptionsSet = false;
}

bool ConversionSession::Open()
{
    bolOptionsSet = false;
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Image File");
    request.filters = {{QStringLiteral("Monochrome Bitmap Files"), QStringLiteral("*.bmp")}};
    for (;;) {
        const QString path = ChooseFileToOpen(request, QStringLiteral("LastOpenBMPFiles"));
        if (path.isEmpty())
            return false;
        if (OpenFile(path))
            return true;
    }
}

bool ConversionSession::OpenFile(const QString& path)
{
    MonochromeBitmap bitmap;
    if (!mdlConversion::ValidateBMP(path) || !mdlConversion::ExtractData(path, bitmap))
        return false;
    m_bitmap = std::move(bitmap);
    m_fileName = path;
    m_fileLoaded = true;
    m_kept.clear();
    m_keptKind = -1;
    return true;
}

bool ConversionSession::RequireFile() const
{
    if (!m_fileLoaded)
        platform::MsgBox(NoFileLoaded());
    return m_fileLoaded;
}

ConversionSession::StatusTexts ConversionSession::UpdateInfo()
{
    const OutputKind& kind = Kind(SelectedOption);
    StatusTexts texts{QString(), kind.kindText, QString()};
    if (!m_fileLoaded) {
        texts.progress = QStringLiteral("No File Loaded.");
        return texts;
    }
    int64_t size = 0;
    switch (kind.code) {
    case Logotype:
        size = mdlConversion::GetLogotypeSize(m_bitmap);
        break;
    case MRXMGraphics:
        size = mdlConversion::GetMRXMGraphicsSize(m_bitmap);
        break;
    default:
        size = Converted().value_or(QByteArray()).size();
        break;
    }
    if (!kind.convertedKindText.isEmpty())
        texts.kind = kind.convertedKindText;
    if (size == -1 && !kind.refusal.isEmpty())
        texts.progress = kind.refusal;
    else
        texts.progress =
            (kind.code == Logotype ? QStringLiteral("Size in printer: ") : QStringLiteral("Output data size: ")) +
            QLocale().toString(qlonglong(size)) + QStringLiteral(" bytes");
    texts.picture = mdlConversion::GetImageInformation(m_bitmap);
    return texts;
}

QByteArray ConversionSession::Convert(int32_t kind)
{
    bool failed = false;
    switch (kind) {
    case GraphicsPage:
    case CompressedPage:
    case WideHeadPage: {
        RasterGraphicsConverter converter;
        return mdlConversion::GraphicsPage(m_bitmap, mdlConversion::GraphicsPageKind(kind), converter);
    }
    case MRXMGraphics:
        return mdlConversion::MRXMGraphicsConversion(m_bitmap, failed);
    case KDSSegmented:
        return mdlConversion::KDSConversion(m_bitmap);
    case KDSBigBlock:
        return mdlConversion::KDSGFBConversion(m_bitmap);
    default:
        return QByteArray();
    }
}

std::optional<QByteArray> ConversionSession::Converted()
{
    // The MRXM command is quick to build and tells the user when it cannot be:
    // it is made afresh for every command.
    if (SelectedOption == MRXMGraphics) {
        QByteArray data = Convert(MRXMGraphics);
        return data.isEmpty() ? std::nullopt : std::optional(data);
    }
    if (m_keptKind != SelectedOption) {
        m_kept = Convert(SelectedOption);
        m_keptKind = SelectedOption;
    }
    // A conversion that made nothing was refused (the user was told); no
    // earlier result stands in for it.
    return m_kept.isEmpty() ? std::nullopt : std::optional(m_kept);
}

std::optional<QByteArray> ConversionSession::LogotypeData()
{
    bool failed = false;
    QByteArray data = mdlConversion::LogotypeConversion(m_bitmap, Options.LogoNumber, Options.LogoName, failed);
    if (failed)
        return std::nullopt;
    if (!bolOptionsSet && ShowOptions) {
        ShowOptions();
        data = mdlConversion::LogotypeConversion(m_bitmap, Options.LogoNumber, Options.LogoName, failed);
        if (failed)
            return std::nullopt;
    }
    return data;
}

std::optional<QByteArray> ConversionSession::CommandData(bool withHeaderAndFooter)
{
    if (SelectedOption == Logotype)
        return LogotypeData();
    const ScriptTextBytes header = ConversionOptionChecks::RunScriptText(Options.header);
    const ScriptTextBytes footer = ConversionOptionChecks::RunScriptText(Options.footer);
    for (const auto& [run, which] :
         {std::pair{&header, QStringLiteral("header")}, {&footer, QStringLiteral("footer")}}) {
        if (run->error != 0) {
            platform::MsgBox(QStringLiteral("Could not convert the %1 to binary format. (%2 at %3).")
                                 .arg(which, run->ErrorText())
                                 .arg(run->location),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             which == QLatin1String("header") ? QStringLiteral("Error Converting Header")
                                                              : QStringLiteral("Error Converting Footer"));
            return std::nullopt;
        }
    }
    const std::optional<QByteArray> body = Converted();
    if (!body)
        return std::nullopt;
    return withHeaderAndFooter ? header.bytes + *body + footer.bytes : *body;
}

void ConversionSession::Export()
{
    if (!RequireFile())
        return;
    // KDS files are labels of their own: no header or footer goes with them.
    const bool framed = SelectedOption != KDSSegmented && SelectedOption != KDSBigBlock;
    const std::optional<QByteArray> data = CommandData(framed);
    if (!data)
        return;
    const OutputKind& kind = Kind(SelectedOption);
    platform::FileDialogRequest request;
    request.title = kind.saveTitle;
    request.filters = {{kind.filterName, kind.extension}};
    const qsizetype bmp = m_fileName.indexOf(QLatin1String(".bmp"));
    request.proposedName = bmp < 0 ? QString() : m_fileName.left(bmp);
    SaveToChosenFile(request, kind.settingsKey, *data);
}

void ConversionSession::Upload(clsCommuncation& io)
{
    if (!RequireFile())
        return;
    const std::optional<QByteArray> data = CommandData(true);
    if (data && SelectedOption == Logotype) {
        const QString crlf = QStringLiteral("\r\n");
        // Each step goes out only when the one before it arrived.
        if (Send(io, QByteArray("\x1B\x26\x01", 3)) && Send(io, *data)) {
            // The refusal is told here, where the user is looking.
            if (const std::optional<QString> refusal = LogotypeRefusal(io, Options.LogoNumber, Options.LogoName)) {
                platform::MsgBox(*refusal, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
                io.ResetCancelPrint();
                return;
            }
            platform::MsgBox(QStringLiteral("Please wait for the presenter motor to spin, then click OK."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            [[maybe_unused]] const bool sent =
                SendText(io, QStringLiteral("Logotype Test Printout - Quorvel") + crlf) &&
                SendText(io, QStringLiteral("Logotype Number:") + QString::number(Options.LogoNumber) + crlf) &&
                SendText(io, QStringLiteral("Logotype Name:") + Options.LogoName + crlf) &&
                Send(io, PrintLogotypeCommand(Options.LogoNumber) + '\x1E');
        }
    } else if (data) {
        Send(io, *data);
    }
    io.ResetCancelPrint();
}

std::optional<QString> ConversionSession::ScriptText()
{
    if (!RequireFile())
        return std::nullopt;
    const std::optional<QByteArray> data = CommandData(true);
    if (!data)
        return std::nullopt;
    const int32_t count = int32_t(data->size());
    const bool pages =
        SelectedOption == GraphicsPage || SelectedOption == CompressedPage || SelectedOption == WideHeadPage;
    return platform::FromCp1252(pages ? BinaryToScript::KioskPrinterBinaryToQuorvel(*data, count, false)
                                      : BinaryToScript::BinaryToQuorvelSEQ(*data, count, kSeqLineWidth).value());
}

std::optional<QString> ConversionSession::ResourceReference(DocumentResources& resources)
{
    if (!RequireFile())
        return std::nullopt;
    const std::optional<QByteArray> data = CommandData(true);
    if (!data)
        return std::nullopt;
    QString name = Kind(SelectedOption).resourcePrefix + mdlFileFunctions::RemovePath(m_fileName);
    QString key;
    switch (resources.EasyAddResourceByDataByt(*data, name, m_fileName, key)) {
    case DocumentResources::ResAdded:
        return DocumentResources::ResourceCommand(name);
    case DocumentResources::ResSameDataExists:
        if (platform::MsgBox(QStringLiteral("There is already a resource with the exact data you are trying to "
                                            "create as a new resource. Would you like to insert a reference to "
                                            "that resource instead?"),
                             platform::MsgButtons::YesNo) == platform::vbYes)
            return DocumentResources::ResourceCommand(name);
        return std::nullopt;
    default:
        platform::MsgBox(
            QStringLiteral("An error occurred trying to create the stored file resource. Insert process aborted."));
        return std::nullopt;
    }
}

void ConversionSession::EraseAllLogotypes(clsCommuncation& io)
{
    if (platform::MsgBox(QStringLiteral("Please turn the printer off, then back on, then click OK to proceed with "
                                        "the logotype erasing procedure."),
                         platform::MsgButtons::OKCancel, platform::MsgIcon::Information) != platform::vbOK)
        return;
    // A transfer that failed or was cancelled leaves nothing to wait for.
    if (!Send(io, QByteArray("\x1B\x26\x4C", 3)) || io.CancelPrint()) {
        io.ResetCancelPrint();
        return;
    }
    platform::MsgBox(QStringLiteral("Please wait for the presenter to spin, then click OK."));
}

void ConversionSession::PrintLogotypes(clsCommuncation& io)
{
    const QString crlf = QStringLiteral("\r\n");
    QByteArray page = platform::ToCp1252(QStringLiteral("Quorvel Logotype Printout") + crlf);
    for (uint8_t n = 0; n < kLogotypeSlots; ++n)
        page +=
            platform::ToCp1252(QStringLiteral("Logo number ") + QString::number(n) + crlf) + PrintLogotypeCommand(n);
    Send(io, page + '\x1E');
}
