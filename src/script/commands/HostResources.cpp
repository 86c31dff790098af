#include "script/commands/HostResources.h"

#include <utility>

namespace {

QString LeftOpenWarning(size_t count, const char* kind)
{
    const bool one = count == 1;
    return QStringLiteral("Warning: %1 %2%3 left open at script termination. %4 been closed.\r\n")
        .arg(count)
        .arg(QLatin1String(kind))
        .arg(one ? QLatin1String(" was") : QLatin1String("s were"))
        .arg(one ? QLatin1String("It has") : QLatin1String("They have"));
}

} // namespace

platform::HostFile* HostResources::File(uint32_t handle)
{
    const auto found = m_files.find(handle);
    return found == m_files.end() ? nullptr : &found->second;
}

uint32_t HostResources::AddFile(platform::HostFile file)
{
    const auto handle = uint32_t(file.Descriptor());
    m_files[handle] = std::move(file);
    return handle;
}

platform::HostFile HostResources::TakeFile(uint32_t handle)
{
    auto found = m_files.extract(handle);
    return found ? std::move(found.mapped()) : platform::HostFile();
}

clsFuncCall* HostResources::Library(uint32_t handle)
{
    const auto found = m_libraries.find(handle);
    return found == m_libraries.end() ? nullptr : found->second.get();
}

uint32_t HostResources::AddLibrary(std::unique_ptr<clsFuncCall> library)
{
    for (const auto& [handle, loaded] : m_libraries)
        if (loaded->Handle() == library->Handle())
            return handle;
    const uint32_t handle = ++m_lastLibraryHandle;
    m_libraries[handle] = std::move(library);
    return handle;
}

bool HostResources::FreeLibrary(uint32_t handle) { return m_libraries.erase(handle) == 1; }

QStringList HostResources::EndPass(bool releaseLibraries)
{
    QStringList warnings;
    int32_t ignored = 0;
    m_log.Close(ignored);
    if (!m_files.empty())
        warnings.append(LeftOpenWarning(m_files.size(), "file handle"));
    m_files.clear();
    if (releaseLibraries && !m_libraries.empty()) {
        warnings.append(LeftOpenWarning(m_libraries.size(), "library handle"));
        m_libraries.clear();
    }
    return warnings;
}
