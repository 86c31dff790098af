#pragma once
// A capture of a printer's replies into a file: the request goes out, and every
// byte the printer sends back is appended to the file unchanged and in arrival
// order, with the count and the data rate for the display.

#include "CaptureNote.h"
#include "clsTransferSpeed.h"
#include "platform/DurableFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

class clsCommuncation;

class CaptureSession {
public:
    explicit CaptureSession(clsCommuncation& connection);
    // A session still capturing stops as Stop does: what it took is kept and
    // the main window sees incoming data again.
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // 1 to 4095 characters and none of * ? < > | or the double quote; both
    // slash and backslash separate folders.
    static bool ValidFileName(const QString& fileName);
    // The file a name stands for: either separator divides folders.
    static QString TargetPath(const QString& fileName);

    // Creates the missing folders and opens the file. With append what it
    // holds is kept and the capture goes after it; otherwise the capture goes
    // to a new file that takes the old one's place only when the capture ends
    // whole (Stop), so that the old capture survives a failed one; the next
    // start names that new capture's temporary when the program is killed
    // before the capture ends (CaptureNote). A new file is the user's alone,
    // and so is one appended to; one replaced keeps its permissions. A link, a
    // FIFO or a device in its place is refused as access denied, and so is a
    // file the new capture could never take the place of (another user's file
    // in a folder with the sticky bit, a folder that takes no new name), before
    // anything is sent. False with the Windows error number on failure.
    [[nodiscard]] bool Open(const QString& fileName, bool append, int32_t& errorNumber);
    // Keeps the connection's incoming data for the capture and sends the
    // request; false when the write failed, and the hold is let go again.
    [[nodiscard]] bool Send(const QByteArray& request);
    // Reads at most one block of what has arrived into the file; false with
    // the Windows error number when the file could not take it.
    [[nodiscard]] bool Step(int32_t& errorNumber);
    // Ends the capture and keeps what it took: the file is closed, a new
    // capture takes the old one's place, and the incoming data is let go; the
    // counters restart. False with the Windows error number when the new
    // capture could not be put in place (or failed before): the old file then
    // stays as it was, and the capture stays in its temporary (KeptAfterStop).
    [[nodiscard]] bool Stop(int32_t& errorNumber);
    // After a Stop that failed, for the user: which file holds how many
    // captured bytes; empty otherwise.
    QString KeptAfterStop() const { return m_keptAfterStop; }
    // Ends a capture whose write failed (Step false) and keeps what it wrote
    // before the failure: a new capture that holds any byte takes the old
    // one's place, as the user chose to replace it, or stays in its temporary
    // when it cannot; appended bytes stay. Says for the user which file holds
    // how many captured bytes.
    [[nodiscard]] QString KeepAfterFailure();
    // Ends a capture that failed or never began: a new capture is dropped and
    // the old file stays as it was (appended bytes stay where they are); the
    // incoming data is let go and the counters restart.
    void Abandon();

    bool IsOpen() const { return m_output != nullptr; }
    int32_t Total() const { return m_total; }
    // "1234 bytes" and "2.5kb/s", as the window shows them.
    QString BytesText() const;
    QString RateText() const;

private:
    // Where a new capture that could not take the old one's place is left.
    QString LeftText() const;

    clsCommuncation& m_connection;
    // The file appended to, or the new capture that replaces the old one.
    QFile m_appended;
    std::unique_ptr<platform::DurableFile> m_replacement;
    // Names the replacement's temporary to a later start, should this run be killed.
    std::unique_ptr<CaptureNote> m_note;
    QIODevice* m_output = nullptr;
    QString m_path;
    QString m_keptAfterStop;
    // What the appended file held before the capture.
    qint64 m_appendedFrom = 0;
    int32_t m_total = 0;
    int32_t m_blockSize = 0;
    bool m_holding = false;
    clsTransferSpeed m_speed;
};
