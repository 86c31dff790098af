#pragma once
// The interpreter's simple conversion: script notation text run in memory, with
// no port, into the bytes it stands for. The script processor provides it;
// classes that only need notation expanded hold one through this interface.

#include <QByteArray>
#include <QString>

#include <cstdint>

class clsPrinter;

class SimpleConversion {
public:
    virtual ~SimpleConversion() = default;

    // Runs Script as a simple run with the Printer profile (may be null) for
    // Loops passes (callers pass 1); Reserved has no effect (callers pass 0).
    // Status receives the script error code (0 = success) and Length the number
    // of bytes produced. Returns those bytes; empty after an error.
    [[nodiscard]] virtual QByteArray SimpleIn(const QString& Script, clsPrinter* Printer, int32_t& Status,
                                              int32_t& Length, int32_t& Loops, int32_t Reserved) = 0;
};
