#pragma once
// Unasked data arrives in pieces; the joiner keeps them together while they
// keep coming and hands them over as one block once the port has been quiet.

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class clsHeapArray;

class IncomingJoiner final : public QObject {
    Q_OBJECT
public:
    // poll reads what waits at the port, handing each piece to AddPolled, and
    // returns the bytes it read; quietMs gives the quiet time that ends a block.
    IncomingJoiner(std::function<int32_t()> poll, std::function<int32_t()> quietMs, QObject* parent = nullptr);
    ~IncomingJoiner() override;

    // A block never grows past this: a printer that never pauses gets its data
    // handed over in blocks of this size instead of one that grows without end.
    static constexpr int32_t kLargestBlock = 4194304;

    // A piece read at the port: the port is looked at again at once, since more
    // usually follows. Returns the bytes joined so far.
    int32_t AddPolled(const QByteArray& data, int32_t size);
    // A piece that came whole: only the quiet time is waited for.
    int32_t AddWhole(const QByteArray& data, int32_t size);

    // Pieces are being joined (the block is not out yet).
    bool Active() const;
    int32_t UsedLength() const;
    // Hands the joined bytes to a reader instead, and empties the block.
    QByteArray Take();
    // Stops joining and drops what was joined.
    void Discard();
    // Hands the joined bytes over now, without waiting for the quiet time.
    void Flush();

    // One look at the port; the timer calls it.
    void Tick();

signals:
    // The block, once the port has stayed quiet for the quiet time.
    void Joined(const QByteArray& data);

private:
    int32_t Add(const QByteArray& data, int32_t size, bool fast);

    std::function<int32_t()> m_poll;
    std::function<int32_t()> m_quietMs;
    std::unique_ptr<clsHeapArray> m_block;
    QTimer* m_timer;
    // A piece came on the last look: the port is looked at again at once.
    bool m_fast = false;
};
