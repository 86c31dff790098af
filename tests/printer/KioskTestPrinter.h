#pragma once
// The parts a kiosk upload test plays: a serial printer on the far end of a
// pseudo-terminal, whose replies and clear-to-send line the test scripts, and
// a printer file interface with a canned directory.

#include "documents/clsStoredFilesByt.h"
#include "platform/DevicePortIO.h"
#include "printer/clsMRXPrinterFileInterface.h"
#include "support/PseudoTerminal.h"

#include <QList>
#include <QMap>

#include <functional>
#include <memory>

namespace kiosktest {

// This machine's serial port control on the pseudo-terminal, with the test
// looking on: every block written, every delay and every look at the lines.
class TappedSerialIO final : public platform::PortIOInterface {
public:
    explicit TappedSerialIO(porttest::PseudoTerminal& printer) : m_printer(printer)
    {
        QObject::connect(&m_io, &PortIOInterface::StatusChanged, this, &PortIOInterface::StatusChanged);
        QObject::connect(&m_io, &PortIOInterface::DataArrived, this, &PortIOInterface::DataArrived);
    }

    // Each block handed to the port, in order.
    QList<QByteArray> writes;
    // Called after each block went out, with everything the printer has received so far.
    std::function<void(const QByteArray& received)> afterWrite;
    // Called before each delay of the port control.
    std::function<void(int32_t milliseconds)> beforeDelay;
    // The clear-to-send line as the printer drives it; the real line when unset.
    std::function<int32_t()> lineState;
    // The write of that number (from 1) is refused.
    int refusedWrite = 0;

    int32_t OpenPort(const QString& n, const QString& s) override { return m_io.OpenPort(n, s); }
    int32_t OpenPortWithSettings(const QString& n, const QString& s) override
    {
        return m_io.OpenPortWithSettings(n, s);
    }
    void ReleasePort() override { m_io.ReleasePort(); }
    void ClosePort() override { m_io.ClosePort(); }
    int32_t SendBytes(const QByteArray& data) override
    {
        writes.append(data);
        if (writes.size() == refusedWrite)
            return 0;
        const qsizetype before = m_printer.ReadAvailable().size();
        const int32_t sent = m_io.SendBytes(data);
        porttest::WaitUntil([&] { return m_printer.ReadAvailable().size() >= before + sent; });
        if (afterWrite)
            afterWrite(m_printer.ReadAvailable());
        return sent;
    }
    int32_t SendString(const QByteArray& text) override { return SendBytes(text) == text.size() ? 1 : 0; }
    int32_t SendByte(uint8_t value) override { return SendBytes(QByteArray(1, char(value))); }
    int32_t ReceiveByte() override { return m_io.ReceiveByte(); }
    QByteArray ReceiveString(int32_t count) override { return m_io.ReceiveString(count); }
    QByteArray ReceiveUntil(const QByteArray& e, int32_t t, int32_t l) override { return m_io.ReceiveUntil(e, t, l); }
    int32_t LastReceiveCount() const override { return m_io.LastReceiveCount(); }
    int32_t InputCount() override { return m_io.InputCount(); }
    void SetReceiveTimeout(int32_t ms) override { m_io.SetReceiveTimeout(ms); }
    int32_t SetReceiveTimeouts(int32_t f, int32_t b) override { return m_io.SetReceiveTimeouts(f, b); }
    void SetHandshaking(int32_t mode) override { m_io.SetHandshaking(mode); }
    void SetRetries(int32_t count) override { m_io.SetRetries(count); }
    void SetConnectTimeout(int32_t ms) override { m_io.SetConnectTimeout(ms); }
    void SetSerialTimeouts(const SerialTimeouts& t) override { m_io.SetSerialTimeouts(t); }
    void SetQueueSizes(int32_t i, int32_t o) override { m_io.SetQueueSizes(i, o); }
    void SetParallelWriteTimeout(int32_t ms) override { m_io.SetParallelWriteTimeout(ms); }
    void DelayMs(int32_t ms) override
    {
        if (beforeDelay)
            beforeDelay(ms);
        m_io.DelayMs(ms);
    }
    int32_t PortHandle() const override { return m_io.PortHandle(); }
    int32_t SerialLineState() override { return lineState ? lineState() : m_io.SerialLineState(); }
    int32_t ParallelLineState() override { return m_io.ParallelLineState(); }
    int32_t TCPState() override { return m_io.TCPState(); }
    void RefreshConnectionState() override { m_io.RefreshConnectionState(); }
    bool TCPLostBytesInFlight() override { return m_io.TCPLostBytesInFlight(); }
    int32_t LastCloseUnsent() const override { return m_io.LastCloseUnsent(); }
    void SetWriteCancel(std::function<bool()> cancelled) override { m_io.SetWriteCancel(std::move(cancelled)); }

private:
    porttest::PseudoTerminal& m_printer;
    platform::DevicePortIO m_io;
};

// A printer file interface over a canned directory: the files, their bytes and the result of each download.
class CannedPrinterFiles final : public clsMRXPrinterFileInterface {
public:
    struct File {
        QString name;
        QString type;
        int32_t size = 0;
        QByteArray bytes;
        int32_t result = FileRead;
    };
    QList<File> files;
    QString nothingMessage;
    int directoryReads = 0;
    int downloads = 0;

    void setCommuncationsObject(clsCommuncation*) override {}
    std::unique_ptr<clsStoredFilesByt> GetPrinterDirectory(QString& strNothingMessage) override
    {
        ++directoryReads;
        if (files.isEmpty()) {
            strNothingMessage = nothingMessage;
            return nullptr;
        }
        auto directory = std::make_unique<clsStoredFilesByt>();
        m_bytes.clear();
        for (const File& file : files) {
            QString collection = QStringLiteral("lfs");
            QString key;
            directory->CreateStoredFile(collection, key);
            directory->WorkingObject()->SetName(file.name);
            directory->WorkingObject()->SetFileType(file.type);
            directory->WorkingObject()->SetGeneralLongValue(file.size);
            directory->FileComplete();
            m_bytes.insert(key, file);
        }
        return directory;
    }
    int32_t GetFile(clsSingleStoredFileByt& objFile) override
    {
        ++downloads;
        const File file = m_bytes.value(objFile.PersonalKey());
        bool cancel = false;
        emit UploadProgress(0, int32_t(file.bytes.size()), false, cancel);
        if (cancel)
            return 3;
        emit UploadProgress(0, 0, true, cancel);
        if (file.result == FileRead || file.result == ChecksumFailed)
            objFile.SetData(file.bytes);
        return file.result;
    }

private:
    QMap<QString, File> m_bytes;
};

} // namespace kiosktest
