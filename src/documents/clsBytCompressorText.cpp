// The text operations of clsBytCompressor, kept apart because they reach the
// main window's status bar.
#include "clsBytCompressor.h"

#include "CompressedForm.h"
#include "core/clsGlobalObjects.h"
#include "core/clsMainWindowServices.h"
#include "platform/CodePage1252.h"

#include <zlib.h>

namespace {

// Shows a progress text in the status bar's first panel for its lifetime.
class StatusPanelText {
public:
    explicit StatusPanelText(const QString& text) : m_window(Globals() ? Globals()->objMainWindow : nullptr)
    {
        if (!m_window)
            return;
        m_saved = m_window->StatusText();
        m_window->SetStatusText(text);
    }
    ~StatusPanelText()
    {
        if (m_window)
            m_window->SetStatusText(m_saved);
    }
    StatusPanelText(const StatusPanelText&) = delete;
    StatusPanelText& operator=(const StatusPanelText&) = delete;

private:
    clsMainWindowServices* m_window;
    QString m_saved;
};

} // namespace

QString clsBytCompressor::strEasyCompress(const QString& strDataToCompress, int32_t& lngResult) const
{
    const StatusPanelText status(QStringLiteral("Compressing..."));
    const std::optional<QByteArray> form = CompressedForm::Compress(platform::ToCp1252(strDataToCompress), lngResult);
    if (!form) {
        ShowFailure(Failure::TextCompress, lngResult);
        return {};
    }
    return platform::FromCp1252(*form);
}

QString clsBytCompressor::strEasyDecompress(const QString& strDataToDecompress, int32_t& lngResult) const
{
    const StatusPanelText status(QStringLiteral("Decompressing..."));
    const QByteArray form = platform::ToCp1252(strDataToDecompress);
    const std::optional<int32_t> declared = CompressedForm::DeclaredLength(form);
    QByteArray plain;
    if (declared)
        plain = CompressedForm::Decompress(form, *declared, ' ', lngResult);
    else
        lngResult = Z_DATA_ERROR;
    if (lngResult != Z_OK) {
        ShowFailure(Failure::TextDecompress, lngResult);
        return {};
    }
    return platform::FromCp1252(plain);
}
