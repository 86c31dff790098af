// Feeds a kiosk printer's memory replies to the printer directory listing
// (even first byte) and to the node walk (odd first byte): each read the tools
// make takes the next bytes of the input, as a printer would answer them.
#include "FuzzSupport.h"
#include "documents/clsStoredFilesByt.h"
#include "printer/FileSystemArea.h"
#include "printer/NodeWalk.h"
#include "printer/PrinterDirectoryListing.h"

namespace {

// Replies in the order they are asked for; a read the rest cannot fill gets what is left.
class Replies {
public:
    explicit Replies(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray Take(int32_t count)
    {
        const QByteArray taken = m_bytes.mid(m_position, qMax(count, 0));
        m_position += taken.size();
        return taken;
    }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};

class FuzzedMemory final : public PrinterMemorySource {
public:
    explicit FuzzedMemory(Replies& replies) : m_replies(replies) {}
    bool Read(uint32_t, int32_t count, QByteArray& bytes) override
    {
        bytes = m_replies.Take(count);
        return bytes.size() == count;
    }

private:
    Replies& m_replies;
};

class FuzzedPort final : public NodeWalkPort {
public:
    explicit FuzzedPort(Replies& replies) : m_replies(replies) {}
    void Drain() override {}
    void Send(const QByteArray&) override {}
    QByteArray Read(int32_t count) override { return m_replies.Take(count); }
    void Pause(int32_t) override {}
    bool TakeCancel() override { return false; }

private:
    Replies& m_replies;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Replies replies(fuzz::Bytes(data + 1, size - 1));
    if ((data[0] & 1) == 0) {
        FuzzedMemory memory(replies);
        QString message;
        const auto files = PrinterDirectoryListing::List(memory, message);
        fuzz::Require(files ? message.isEmpty() : !message.isEmpty());
        if (files) {
            // Every file-system entry lies inside the window read at the signature.
            for (const auto& file : files->NewEnum())
                fuzz::Require(file->GetData().size() <= FileSystemArea::kWindowSize);
            files->DestroyAll();
        }
        return 0;
    }
    FuzzedPort port(replies);
    NodeWalk walk(port);
    const NodeWalk::Outcome outcome = walk.Run();
    // A walk that listed nodes ended at a chain's end or with a message, never mid-node.
    for (const NodeRecord& node : walk.nodes)
        fuzz::Require(node.header.size() == NodeRecord::kHeaderSize && !node.key.isEmpty());
    (void)outcome;
    return 0;
}
