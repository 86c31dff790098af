// Feeds collection data to the collection document's reader.
#include "FuzzSupport.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsStoredFilesByt.h"
#include "editor/clsEditCollectionForm.h"

namespace {

// An editor window that keeps what it is given.
class Form final : public clsEditCollectionForm {
public:
    QString txtLoop() const override { return m_loop; }
    void SetTxtLoop(const QString& text) override { m_loop = text; }
    int16_t chkLoop() const override { return m_loopBox; }
    void SetChkLoop(int16_t value) override { m_loopBox = value; }
    QString txtEdit() const override { return m_script; }
    void SetTxtEdit(const QString& text) override { m_script = text; }
    QString DisplayName() const override { return m_displayName; }
    void SetDisplayName(const QString& name) override { m_displayName = name; }
    QString Filename() const override { return m_fileName; }
    void SetFilename(const QString& name) override { m_fileName = name; }
    QString strInterOpID() const override { return m_interOpId; }
    void SetStrInterOpID(const QString& id) override { m_interOpId = id; }
    std::shared_ptr<clsStoredFilesByt> StoredFilesByt() const override { return m_files; }
    void SetChanged(bool) override {}
    void SetCaption(const QString&) override {}

private:
    QString m_loop;
    int16_t m_loopBox = 0;
    QString m_script;
    QString m_displayName;
    QString m_fileName;
    QString m_interOpId;
    std::shared_ptr<clsStoredFilesByt> m_files = std::make_shared<clsStoredFilesByt>();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessages();
    Form form;
    form.StoredFilesByt()->SetCollectionKey(QStringLiteral("fuzz"));
    clsQuorvelCollection collection;
    collection.SetForm(&form);
    if (collection.SetCompleteQVCDataString(fuzz::Bytes(data, size)) != clsQuorvelCollection::Loaded)
        return 0;
    // A loaded document is written again and reads back as loaded.
    const QByteArray written = collection.GetCompleteQVCDataString(false);
    Form again;
    clsQuorvelCollection reader;
    reader.SetForm(&again);
    fuzz::Require(reader.SetCompleteQVCDataString(written) == clsQuorvelCollection::Loaded);
    fuzz::Require(again.txtEdit() == form.txtEdit());
    return 0;
}
