#include "JobDocument.h"

#include "core/RaisedError.h"
#include "documents/DocumentResources.h"
#include "documents/clsStoredFilesByt.h"

#include <cstring>

namespace {

constexpr int32_t kInvalidPropertyValue = 380;

// Whether every CR is followed by LF and every LF follows a CR.
bool HasOnlyCrLfBreaks(const QByteArray& bytes)
{
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    for (const char* at = begin; at != end; ++at) {
        const auto* lf = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
        const char* const stop = lf ? lf : end;
        // A CR before this LF must stand right in front of it.
        const auto* cr = static_cast<const char*>(std::memchr(at, '\r', size_t(stop - at)));
        if (cr && cr != stop - 1)
            return false;
        if (!lf)
            return true;
        if (lf == begin || lf[-1] != '\r')
            return false;
        at = lf;
    }
    return true;
}

// CR LF, a lone CR and a lone LF each become CR LF, as an editor window reads them.
QByteArray WithCrLfBreaks(const QByteArray& bytes)
{
    QByteArray made;
    made.reserve(bytes.size() + bytes.size() / 16);
    const char* const end = bytes.constData() + bytes.size();
    for (const char* at = bytes.constData(); at != end; ++at) {
        if (*at == '\r' || *at == '\n') {
            if (*at == '\r' && at + 1 != end && at[1] == '\n')
                ++at;
            made.append("\r\n", 2);
        } else {
            made.append(*at);
        }
    }
    return made;
}

} // namespace

// What a run reads of the document: the loop box and the script's bytes.
class JobDocument::RunForm final : public EditScriptForm {
public:
    explicit RunForm(const JobDocument& document) : m_document(document) {}

    bool chkLoop() const override { return m_document.m_loopBox == 1; }
    QString txtLoop() const override { return m_document.m_loopText; }
    int32_t SelStart() const override { return 0; }
    QString SelText() const override { return {}; }
    QString Text() const override { return platform::FromCp1252(m_document.m_script); }
    QByteArray ScriptBytes() const override { return m_document.m_script; }
    bool RunSilent() const override { return false; }
    std::shared_ptr<clsStoredFilesByt> StoredFiles() const override { return m_document.m_files; }

private:
    const JobDocument& m_document;
};

JobDocument::JobDocument()
    : m_files(std::make_shared<clsStoredFilesByt>()),
      m_scriptForm(std::make_unique<RunForm>(*this))
{
    m_files->SetCollectionKey(clsStoredFilesByt::GetUniqueKey());
    m_collection.SetForm(this);
}

JobDocument::~JobDocument() = default;

void JobDocument::SetChkLoop(int16_t value)
{
    if (value < 0 || value > 2)
        throw RaisedError(kInvalidPropertyValue, QStringLiteral("JobDocument:chkLoop"),
                          QStringLiteral("Invalid property value"));
    m_loopBox = value;
}

QString JobDocument::txtEdit() const { return platform::FromCp1252(m_script); }

void JobDocument::SetTxtEdit(const QString& text) { SetScriptBytes(platform::ToCp1252(text)); }

void JobDocument::SetScriptBytes(QByteArray bytes)
{
    m_script = HasOnlyCrLfBreaks(bytes) ? std::move(bytes) : WithCrLfBreaks(bytes);
}

int32_t
JobDocument::EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& objSingleStoredFile,
                                               bool bolDuplicateOkay)
{
    QString personalKey;
    return DocumentResources(*m_files, [] {})
        .EasyAddResourceBySingleStoredFile(objSingleStoredFile, bolDuplicateOkay, personalKey);
}
