#include "editor/clsCustomClipboard.h"

#include "editor/ClipboardFormatRegistry.h"

#include "core/RaisedError.h"
#include "platform/CodePage1252.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace {

// The object that holds the clipboard open, if any.
const clsCustomClipboard* g_holder = nullptr;

ClipboardFormatRegistry& RegisteredFormats()
{
    static ClipboardFormatRegistry registry(clsCustomClipboard::FirstRegisteredFormat,
                                            clsCustomClipboard::LastRegisteredFormat);
    return registry;
}

const QString kPlainText = QStringLiteral("text/plain");
const QString kUriList = QStringLiteral("text/uri-list");

[[noreturn]] void Raise(int32_t number, const QString& description)
{
    throw RaisedError(number,
                      QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                          QStringLiteral(".cCustomClipboard"),
                      description);
}

} // namespace

clsCustomClipboard::~clsCustomClipboard() { ClipboardClose(); }

int32_t clsCustomClipboard::AddFormat(const QString& name) { return RegisteredFormats().Add(name); }

QString clsCustomClipboard::FormatName(int32_t format) const
{
    static const QStringList standard = {
        QStringLiteral("Text"),
        QStringLiteral("Bitmap Picture"),
        QStringLiteral("Meta-File Picture"),
        QStringLiteral("Microsoft Symbolic Link (SYLK) data."),
        QStringLiteral("Software Arts' Data Interchange information."),
        QStringLiteral("Tagged Image File Format (TIFF) Picture"),
        QStringLiteral("Text (OEM)"),
        QStringLiteral("DIB Bitmap Picture"),
        QStringLiteral("Color Palette"),
        QStringLiteral("Pen Data"),
        QStringLiteral("RIFF Audio data"),
        QStringLiteral("Wave File"),
        QStringLiteral("Text (Unicode)"),
        QStringLiteral("Enhanced Meta-File Picture"),
        QStringLiteral("File List"),
    };
    if (format >= 1 && format <= 17)
        return standard.value(format - 1);
    return RegisteredFormats().Name(format);
}

QString clsCustomClipboard::MimeType(int32_t format)
{
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        return kPlainText;
    if (format == CF_HDROP)
        return kUriList;
    if (format > FirstRegisteredFormat)
        return RegisteredFormats().Name(format);
    return {};
}

bool clsCustomClipboard::IsDataAvailableForFormat(int32_t format) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = MimeType(format);
    return data && !type.isEmpty() && data->hasFormat(type);
}

int16_t clsCustomClipboard::FormatCount() const { return int16_t(PresentFormats().size()); }

QList<int32_t> clsCustomClipboard::PresentFormats() const
{
    QList<int32_t> formats;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return formats;
    for (const QString& type : data->formats()) {
        // Plain text is there both as text and as Unicode text.
        if (type == kPlainText)
            formats << CF_TEXT << CF_UNICODETEXT;
        else if (type == kUriList)
            formats << CF_HDROP;
        else if (const int32_t format = AddFormat(type); format != 0)
            formats << format;
    }
    return formats;
}

int32_t clsCustomClipboard::GetCurrentFormats(uintptr_t hWndOwner)
{
    m_currentFormats.clear();
    (void)ClipboardOpen(hWndOwner);
    m_currentFormats = PresentFormats();
    ClipboardClose();
    return int32_t(m_currentFormats.size());
}

void clsCustomClipboard::RaiseOutsideList(int32_t index) const
{
    if (index < 1 || index > m_currentFormats.size())
        throw RaisedError(RuntimeError::SubscriptOutOfRange, QStringLiteral("clsCustomClipboard"),
                          QStringLiteral("There is no current format %1.").arg(index));
}

int32_t clsCustomClipboard::GetCurrentFormatID(int32_t index) const
{
    RaiseOutsideList(index);
    return m_currentFormats[index - 1];
}

QString clsCustomClipboard::GetCurrentFormatName(int32_t index) const { return FormatName(GetCurrentFormatID(index)); }

bool clsCustomClipboard::HasCurrentFormat(int32_t format) const { return m_currentFormats.contains(format); }

int32_t clsCustomClipboard::FormatIDForName(uintptr_t hWndOwner, const QString& sFormatName)
{
    GetCurrentFormats(hWndOwner);
    for (const int32_t format : std::as_const(m_currentFormats))
        if (FormatName(format) == sFormatName)
            return format;
    return 0;
}

bool clsCustomClipboard::IsDataAvailableForFormatName(uintptr_t hWndOwner, const QString& sFormatName)
{
    const int32_t format = FormatIDForName(hWndOwner, sFormatName);
    return format > 0 && IsDataAvailableForFormat(format);
}

bool clsCustomClipboard::GetFileList(QStringList& sFiles, int32_t& iFileCount) const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return false;
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    iFileCount = int32_t(files.size());
    if (files.isEmpty())
        return false;
    sFiles = files;
    return true;
}

bool clsCustomClipboard::SetFileList(const QStringList& sFiles)
{
    RequireOpen();
    QByteArray list;
    for (const QString& file : sFiles)
        list += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    return SetBinaryData(CF_HDROP, list);
}

void clsCustomClipboard::RequireOpen() const
{
    if (!IsOpen())
        Raise(ErrNotOpen, QStringLiteral("Attempt to access the clipboard when clipboard not Open."));
}

bool clsCustomClipboard::GetBinaryData(int32_t lFormatId, QByteArray& bData) const
{
    RequireOpen();
    bData.clear();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = MimeType(lFormatId);
    if (!data || type.isEmpty() || !data->hasFormat(type))
        return false;
    bData = data->data(type);
    return !bData.isEmpty();
}

bool clsCustomClipboard::SetBinaryData(int32_t lFormatId, const QByteArray& bData)
{
    RequireOpen();
    const QString type = MimeType(lFormatId);
    if (type.isEmpty())
        return false;
    m_written.insert(type, bData);
    // The clipboard takes whole sets of formats: what was written before stays with the new one.
    auto* data = new QMimeData;
    for (auto written = m_written.cbegin(); written != m_written.cend(); ++written)
        data->setData(written.key(), written.value());
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool clsCustomClipboard::GetTextData(int32_t lFormatId, QString& sTextOut)
{
    if (lFormatId == CF_TEXT || lFormatId == CF_UNICODETEXT) {
        sTextOut = QGuiApplication::clipboard()->text();
        return true;
    }
    QByteArray bytes;
    if (!GetBinaryData(lFormatId, bytes))
        return false;
    sTextOut = platform::FromCp1252(bytes);
    return true;
}

bool clsCustomClipboard::SetTextData(int32_t lFormatId, const QString& sText)
{
    if (sText.isEmpty())
        return false;
    return SetBinaryData(lFormatId, platform::ToCp1252(sText));
}

void clsCustomClipboard::ClearClipboard()
{
    RequireOpen();
    m_written.clear();
    QGuiApplication::clipboard()->clear();
}

bool clsCustomClipboard::ClipboardOpen(uintptr_t owner)
{
    if (owner == 0 || (g_holder && g_holder != this)) {
        m_owner = 0;
        Raise(ErrCannotOpen, QStringLiteral("Unable to Open Clipboard."));
    }
    m_owner = owner;
    g_holder = this;
    return true;
}

void clsCustomClipboard::ClipboardClose()
{
    if (!IsOpen())
        return;
    m_owner = 0;
    m_written.clear();
    g_holder = nullptr;
}
