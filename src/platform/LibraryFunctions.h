#pragma once
// A library opened at run time, with its functions looked up by name into
// pointers of the types its header declares.

#include <QLibrary>

namespace platform {

class LibraryFunctions {
public:
    // Whether the library opened and every function asked for was found.
    [[nodiscard]] bool Loaded() const { return m_loaded; }

protected:
    LibraryFunctions(const QString& name, int version) : m_library(name, version) { m_loaded = m_library.load(); }

    // Sets function to the library's function of that name, or null.
    template <typename Function> void Resolve(const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(m_library.resolve(name));
        m_loaded = m_loaded && function;
    }

private:
    QLibrary m_library;
    bool m_loaded = false;
};

} // namespace platform
