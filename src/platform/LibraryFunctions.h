#pragma once
// A library opened at run time, with its functions looked up by name into
// pointers of the types its header declares.

#include <QLibrary>

#include <utility>

namespace platform {

class LibraryFunctions {
public:
    // Whether the library opened and every function asked for was found.
    [[nodiscard]] bool Loaded() const { return m_loaded; }

    // One of the library's functions, looked up when the library is opened and
    // called as the function itself: a member
    //     Function<decltype(&::name)> name{*this, "name"};
    template <typename Pointer> class Function {
    public:
        Function(LibraryFunctions& library, const char* name)
            : m_pointer(reinterpret_cast<Pointer>(library.m_library.resolve(name)))
        {
            library.m_loaded = library.m_loaded && m_pointer;
        }

        template <typename... Arguments> decltype(auto) operator()(Arguments&&... arguments) const
        {
            return m_pointer(std::forward<Arguments>(arguments)...);
        }

    private:
        Pointer m_pointer;
    };

protected:
    LibraryFunctions(const QString& name, int version) : m_library(name, version) { m_loaded = m_library.load(); }

private:
    QLibrary m_library;
    bool m_loaded = false;
};

} // namespace platform
