#pragma once
// Sends a file to the kiosk printer block by block with a progress display,
// then finishes by the printer family: the MRXM3 firmware load monitor, the
// PVS closing command, or a reminder to the user.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QFile;
class clsCommuncation;

// What a transfer shows while it runs; the upload window implements it.
class KioskUploadDisplay {
public:
    virtual ~KioskUploadDisplay() = default;
    // The list is locked, the start button reads "Cancel" and the counters start.
    virtual void TransferStarted(qint64 fileSize) = 0;
    // Bytes sent so far and the bar's value (0 to kBarMaximum).
    virtual void TransferProgress(qint64 sent, int32_t bar) = 0;
    // The firmware load monitor's wait: the bar gives way to the state line.
    virtual void MonitorStarted(const QString& pleaseWait) = 0;
    virtual void MonitorState(const QString& state) = 0;
    // Counters, bar and list as before the transfer; the start button reads "Begin Upload".
    virtual void TransferEnded() = 0;
};

class KioskFileUpload {
public:
    enum Result : int32_t { FileMissing = -1, FileEmpty = -2, FileChecked = 2, FileSent = 1 };
    static constexpr int32_t kBarMaximum = 22;
    static constexpr int32_t kMRXM3Family = 10;
    static constexpr int32_t kPVSFamily = 11;

    // family answers the current printer's family code at each call.
    KioskFileUpload(clsCommuncation& connection, KioskUploadDisplay& display, std::function<int32_t()> family);
    ~KioskFileUpload();
    KioskFileUpload(const KioskFileUpload&) = delete;
    KioskFileUpload& operator=(const KioskFileUpload&) = delete;

    // Without an open file, opens the named one; a check pass hands the open
    // file back, the upload pass sends it, closes it and empties the name.
    [[nodiscard]] int32_t UploadFileWithProgressUpdate(QString& fileName, std::unique_ptr<QFile>& file, bool checkOnly,
                                                       bool showMessages);
    // A procedure that ends before its upload pass: the file is closed and a
    // MRXM3 printer gets its polling and port settings back.
    void Abandon(std::unique_ptr<QFile>& file);

private:
    void SwitchForMRXM3();
    void RestoreAfterMRXM3();
    enum class Sent { Whole, Cancelled, Refused };
    Sent SendBlocks(QFile& file, qint64 size);
    void Closing(int32_t family, bool showMessages);
    void MonitorFirmwareLoad();
    // The next reply of the monitor is exactly the awaited text.
    bool ReplyIs(const QByteArray& awaited);
    // Waits the time, then tells whether the user cancelled (the box is shown).
    bool PausedAndCancelled(int32_t milliseconds);

    clsCommuncation& m_connection;
    KioskUploadDisplay& m_display;
    std::function<int32_t()> m_family;
    // Kept from the first call on a MRXM3 printer until the settings are restored.
    bool m_switched = false;
    bool m_keptPolling = false;
    bool m_keptLeaveOpen = false;
};
