#pragma once
// Calls a function that a shared library exports, chosen by name at run time,
// with any number of arguments up to MaxArguments, each a 32-bit value or the
// address of a buffer, and gives back its 32-bit result.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

class clsFuncCall {
public:
    static constexpr int MaxArguments = 29;
    // A signed 32-bit parameter, or the address of bytes the function may
    // read and write.
    using Argument = std::variant<int32_t, char*>;

    clsFuncCall() = default;
    clsFuncCall(const clsFuncCall&) = delete;
    clsFuncCall& operator=(const clsFuncCall&) = delete;
    // Frees the library.
    ~clsFuncCall();

    // Frees the loaded library, if any, and loads the named one (a file name
    // is looked for where the system looks for libraries, a path is taken as
    // it stands); false when it cannot be loaded.
    bool LibraryName(const QString& name);
    // Stands for the loaded library: the same library loaded twice gives the
    // same value. Null when none is loaded.
    const void* Handle() const { return m_module; }
    // The system's reason for the last failed load.
    const QString& LoadError() const { return m_loadError; }

    bool FunctionExists(const QByteArray& name) const;
    // Calls the named export with the arguments in order; its 32-bit result.
    // Nothing when the library does not export the name or there are more
    // than MaxArguments.
    std::optional<int32_t> CallFunction(const QByteArray& name, std::span<const Argument> arguments) const;

private:
    void* m_module = nullptr;
    QString m_loadError;
};
