#pragma once
// Writes the working values to the printer, one, a linked pair or all of them,
// and reads them back to tell whether the printer holds them.

#include "ParameterSession.h"

#include <optional>

class ParameterWriter {
public:
    explicit ParameterWriter(ParameterSession& session) : m_session(session) {}

    // Whether Upload One first asks if the other half of the parameter's 16-bit
    // pair goes too; the answer is then UploadLinked, and Verify follows.
    bool AsksForLink(int32_t number) const;
    // Writes the parameter and reads it back; none when nothing was written.
    std::optional<StatusReport> UploadOne(int32_t number);
    // Writes one half of a 16-bit pair and, with withLinked, the other half.
    void UploadLinked(int32_t number, bool withLinked);
    // Reads the parameter back and compares it with the working value.
    StatusReport Verify(int32_t number);
    // Writes every parameter of the list and reads them back; none when nothing was written.
    std::optional<StatusReport> UploadAll();

private:
    std::optional<StatusReport> UploadAllText();
    std::optional<StatusReport> UploadAllPvs();
    std::optional<StatusReport> UploadAllDump();
    StatusReport VerifyAllOneByOne();
    // The parameters to write in list order, each once, NOSET ones left out.
    QList<int32_t> Settable() const;
    // The value bytes of every parameter, or none after telling which one does not fit.
    std::optional<QByteArray> AllValueBytes(const QList<int32_t>& numbers, bool withNumbers) const;
    bool Write(const QByteArray& command) const;

    ParameterSession& m_session;
};
