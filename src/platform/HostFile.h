#pragma once
// A file of the local machine that a script opens by name, read and written
// through its descriptor. Failures give the Windows error number the scripts
// are told.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

class HostFile {
public:
    // How an open meets an existing or a missing file.
    enum Disposition : int32_t {
        CreateNew = 1,        // fails when the file exists
        CreateAlways = 2,     // empties an existing file
        OpenExisting = 3,     // fails when the file is missing
        OpenAlways = 4,       // keeps an existing file, creates a missing one
        TruncateExisting = 5, // empties an existing file, fails when it is missing
    };

    HostFile() = default;
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile();

    // Opens exactly the named path for reading and writing; nothing in the
    // name is expanded. On failure the file is not open and winError says why.
    static HostFile Open(const QString& path, Disposition disposition, int32_t& winError);

    bool IsOpen() const { return m_descriptor >= 0; }
    // The number that names the open file; -1 when none is open.
    int32_t Descriptor() const { return m_descriptor; }

    // Moves to the byte offset from the start; the new position, or nothing
    // with winError set.
    std::optional<uint32_t> Seek(uint32_t position, int32_t& winError);
    std::optional<uint32_t> Position(int32_t& winError);
    std::optional<uint32_t> SeekToEnd(int32_t& winError);
    // Up to count bytes from the position on; fewer at the end of the file.
    std::optional<QByteArray> Read(qsizetype count, int32_t& winError);
    // Every byte, or false with winError set; a part may have been written.
    bool Write(QByteArrayView bytes, int32_t& winError);
    std::optional<qint64> Size(int32_t& winError);
    // Closes the file; false with winError when the system reports a failure,
    // the file being closed all the same.
    bool Close(int32_t& winError);

private:
    explicit HostFile(int descriptor) : m_descriptor(descriptor) {}
    // The low 32 bits of the position reached.
    std::optional<uint32_t> Move(qint64 offset, int whence, int32_t& winError);

    int m_descriptor = -1;
};

// Removes exactly the named file; false with winError set when it cannot.
bool DeleteHostFile(const QString& path, int32_t& winError);

// True when the path names an existing entry that is not a folder.
bool HostFileExists(const QString& path);

} // namespace platform
