// Feeds the descriptors that drops offer for attachments to their reader.
#include "FuzzSupport.h"
#include "core/RaisedError.h"
#include "editor/clsDragDropAttachment.h"

#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the descriptor form; the rest is its block.
    const bool wide = (data[0] & 1) != 0;
    const QByteArray block = fuzz::Bytes(data + 1, size - 1);
    QMimeData drop;
    drop.setData(clsDragDropAttachment::FormatName(wide ? QStringLiteral("FileGroupDescriptorW")
                                                        : QStringLiteral("FileGroupDescriptor")),
                 block);
    clsDragDropAttachment reader;
    reader.SetSource(&drop);
    const int32_t count = reader.Count();
    // Only the records the block holds are items, and a name never leaves its field.
    fuzz::Require(count >= 0 && qsizetype(count) * (wide ? 592 : 332) <= std::max<qsizetype>(block.size() - 4, 0));
    for (int32_t i = 0; i < count; ++i)
        fuzz::Require(reader.Filename(i).size() <= 260);
    try {
        reader.Filename(count);
        fuzz::Require(block.size() < 4);
    } catch (const RaisedError& error) {
        fuzz::Require(error.Number() == RuntimeError::InvalidProcedureCall);
    }
    return 0;
}
