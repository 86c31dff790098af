#pragma once
// What the script commands keep of the local machine from command to command:
// the files a pass opened and its log file, the libraries it loaded, and the
// programs scripts started. Files and libraries are known to the scripts by
// handle numbers; only the numbers this table gave out are accepted back.

#include "platform/ChildProcesses.h"
#include "platform/HostFile.h"
#include "platform/clsFuncCall.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

class HostResources {
public:
    // The open script files are bounded so that a script can never take the
    // descriptors the program's own ports and files need.
    static constexpr size_t MaxOpenFiles = 256;

    // The open script file of the handle; null when the table has none.
    platform::HostFile* File(uint32_t handle);
    bool CanAddFile() const { return m_files.size() < MaxOpenFiles; }
    // The handle the open file is known by from now on.
    uint32_t AddFile(platform::HostFile file);
    // The file of the handle, out of the table and still open; a file that is
    // not open when the table has none.
    platform::HostFile TakeFile(uint32_t handle);

    // The log file; not open when there is none.
    platform::HostFile& Log() { return m_log; }
    bool IsLogHandle(uint32_t handle) const { return m_log.IsOpen() && handle == uint32_t(m_log.Descriptor()); }

    // The loaded library of the handle; null when the table has none.
    clsFuncCall* Library(uint32_t handle);
    // The handle of a loaded library; a library that is in the table already
    // keeps its handle and entry, and the second load is given up.
    uint32_t AddLibrary(std::unique_ptr<clsFuncCall> library);
    // Frees the library of the handle; false when the table has none.
    bool FreeLibrary(uint32_t handle);

    platform::ChildProcesses& Programs() { return m_programs; }

    // The end of a pass: closes the log and the files left open and, with
    // releaseLibraries, frees the libraries left loaded. A warning line for
    // each kind that was left.
    QStringList EndPass(bool releaseLibraries);

private:
    std::map<uint32_t, platform::HostFile> m_files;
    platform::HostFile m_log;
    std::map<uint32_t, std::unique_ptr<clsFuncCall>> m_libraries;
    // Library handles are never given out twice, so a freed one stays invalid.
    uint32_t m_lastLibraryHandle = 0;
    platform::ChildProcesses m_programs;
};
