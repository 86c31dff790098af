#include "platform/clsFuncCall.h"

#include <QFile>

#include <array>
#include <dlfcn.h>
#include <ffi.h>

clsFuncCall::~clsFuncCall()
{
    if (m_module)
        dlclose(m_module);
}

bool clsFuncCall::LibraryName(const QString& name)
{
    if (m_module)
        dlclose(m_module);
    m_module = name.isEmpty() ? nullptr : dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
    m_loadError = m_module ? QString() : QString::fromLocal8Bit(name.isEmpty() ? "No library named" : dlerror());
    return m_module != nullptr;
}

bool clsFuncCall::FunctionExists(const QByteArray& name) const
{
    return m_module && !name.isEmpty() && dlsym(m_module, name.constData()) != nullptr;
}

std::optional<int32_t> clsFuncCall::CallFunction(const QByteArray& name, std::span<const Argument> arguments) const
{
    if (!FunctionExists(name) || arguments.size() > size_t(MaxArguments))
        return std::nullopt;
    void* const function = dlsym(m_module, name.constData());
    std::array<ffi_type*, MaxArguments> types{};
    std::array<void*, MaxArguments> values{};
    std::array<Argument, MaxArguments> copies{};
    for (size_t i = 0; i < arguments.size(); ++i) {
        copies[i] = arguments[i];
        if (auto* number = std::get_if<int32_t>(&copies[i])) {
            types[i] = &ffi_type_sint32;
            values[i] = number;
        } else {
            types[i] = &ffi_type_pointer;
            values[i] = std::get_if<char*>(&copies[i]);
        }
    }
    ffi_cif description;
    if (ffi_prep_cif(&description, FFI_DEFAULT_ABI, unsigned(arguments.size()), &ffi_type_sint32, types.data()) !=
        FFI_OK)
        return std::nullopt;
    // A result narrower than a register comes back widened to one.
    ffi_arg result = 0;
    ffi_call(&description, FFI_FN(function), &result, values.data());
    return int32_t(result);
}
