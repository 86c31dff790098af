#pragma once
// A failure with the number, source and description that the error handler records.

#include <QString>

#include <cstdint>
#include <stdexcept>

class RaisedError : public std::runtime_error {
public:
    RaisedError(int32_t number, QString source, QString description);

    int32_t Number() const { return m_number; }
    const QString& Source() const { return m_source; }
    const QString& Description() const { return m_description; }

private:
    int32_t m_number;
    QString m_source;
    QString m_description;
};

// Error numbers of the runtime that the program's records and messages show.
namespace RuntimeError {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t DivisionByZero = 11;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t InternalError = 51;
constexpr int32_t FileNotFound = 53;
constexpr int32_t InputPastEndOfFile = 62;
constexpr int32_t PermissionDenied = 70;
constexpr int32_t PathFileAccessError = 75;
constexpr int32_t InvalidFileFormat = 321;
constexpr int32_t ObjectRequired = 424;
} // namespace RuntimeError
