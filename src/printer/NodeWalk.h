#pragma once
// The printer memory node walk: reads a kiosk printer's node CRC, firmware
// version and RAM use, then follows its node chain from the first node with
// the printer folding each node field into its CRC, and keeps one record per
// node with the CRC values it answered.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class clsCommuncation;

// The walk's talk with the printer.
class NodeWalkPort {
public:
    virtual ~NodeWalkPort() = default;
    // Drops pending input without showing it.
    virtual void Drain() = 0;
    virtual void Send(const QByteArray& bytes) = 0;
    // Up to count bytes, as they arrive within the read time-out.
    virtual QByteArray Read(int32_t count) = 0;
    virtual void Pause(int32_t milliseconds) = 0;
    // Whether the user cancelled; the cancel is taken back.
    virtual bool TakeCancel() = 0;
};

// The walk's port on the main window's connection.
class ConnectionNodePort final : public NodeWalkPort {
public:
    explicit ConnectionNodePort(clsCommuncation& connection) : m_connection(connection) {}
    void Drain() override;
    void Send(const QByteArray& bytes) override;
    QByteArray Read(int32_t count) override;
    void Pause(int32_t milliseconds) override;
    bool TakeCancel() override;

private:
    clsCommuncation& m_connection;
};

// One node of the chain, as read from its 10-byte header.
struct NodeRecord {
    static constexpr int32_t kHeaderSize = 10;

    QByteArray header;
    uint32_t address = 0;
    QString key;
    // The progressive CRC text: the CRC before the node, then after each field.
    QString progressiveCrc;
    // Pixel nodes only: where their data lie and their size.
    uint32_t dataAddress = 0;
    uint32_t dataLength = 0;
    int32_t width = 0;
    int32_t height = 0;
    // The data as displayed (bit-reversed), once read.
    QByteArray pixelData;
    bool dataLoaded = false;

    uint8_t Type() const { return uint8_t(header.at(4)); }
    // A strip of pixel data: type 0 with a height.
    bool IsPixelNode() const { return Type() == 0 && header.at(0) != 0; }
    uint32_t NextNode() const;
    // The list row: height, width, type text, next node, progressive CRC.
    QStringList Row() const;
    static QString TypeText(uint8_t type, uint8_t height);
};

class NodeWalk {
public:
    // How a walk ended: a message for the user (none when the chain ended), and whether the window closes.
    struct Outcome {
        QString message;
        bool closeWindow = false;
    };

    explicit NodeWalk(NodeWalkPort& port) : m_port(port) {}

    // Replaces the records; the texts keep the values of the last step that succeeded.
    Outcome Run();

    QString nodeCrc;
    QString firmwareVersion;
    QString memoryUse;
    QList<NodeRecord> nodes;

private:
    // True, with the message, when the user cancelled; the window then closes.
    bool Cancelled(const QString& message, Outcome& outcome);
    // The CRC after the printer folded count bytes from the address; empty when it did not answer in two bytes.
    QByteArray CrcUpdate(uint32_t address, uint16_t count, int32_t& tries, bool pause);
    Outcome WalkChain(uint32_t first, uint32_t totalRam);

    NodeWalkPort& m_port;
    QString m_lastCrc;
};
