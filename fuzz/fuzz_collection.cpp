// Feeds collection data to the collection document's reader.
#include "FuzzSupport.h"
#include "documents/FakeCollectionForm.h"
#include "documents/clsQuorvelCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessages();
    FakeCollectionForm form;
    form.files->SetCollectionKey(QStringLiteral("fuzz"));
    clsQuorvelCollection collection;
    collection.SetForm(&form);
    if (collection.SetCompleteQVCDataString(fuzz::Bytes(data, size)) != clsQuorvelCollection::Loaded)
        return 0;
    // A loaded document is written again and reads back as loaded.
    const QByteArray written = collection.GetCompleteQVCDataString(false);
    FakeCollectionForm again;
    clsQuorvelCollection reader;
    reader.SetForm(&again);
    fuzz::Require(reader.SetCompleteQVCDataString(written) == clsQuorvelCollection::Loaded);
    fuzz::Require(again.script == form.script);
    return 0;
}
