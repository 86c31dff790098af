// The file loaders of clsQuorvelCollection, kept apart from the data reader
// and writer because they reach the file system.
#include "clsQuorvelCollection.h"

#include "ByteFields.h"
#include "DocumentBounds.h"
#include "core/FileFunctions.h"
#include "core/GeneralUtilities.h"
#include "core/RaisedError.h"
#include "documents/EditCollectionForm.h"
#include "platform/CodePage1252.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrors.h"

#include <QLocale>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace {

// The whole file; a failure raises the runtime's file error, named with the file and why.
QByteArray ReadWholeFile(const QString& fileName)
{
    QByteArray bytes;
    QString failure;
    if (const int32_t error = mdlFileFunctions::ReadWholeFile(fileName, kLargestDocumentBytes, bytes, failure);
        error != platform::ERROR_SUCCESS)
        throw RaisedError(error == platform::ERROR_ACCESS_DENIED && !platform::IsIrregularFile(fileName)
                              ? RuntimeError::PermissionDenied
                              : RuntimeError::PathFileAccessError,
                          QStringLiteral("clsQuorvelCollection"), failure);
    return bytes;
}

std::optional<double> Number(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The value rounded half to even; the overflow error when it does not fit.
template <typename Integer> Integer Rounded(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= double(std::numeric_limits<Integer>::min()) &&
          rounded <= double(std::numeric_limits<Integer>::max())))
        throw RaisedError(RuntimeError::Overflow, QStringLiteral("clsQuorvelCollection"), QStringLiteral("Overflow"));
    return Integer(rounded);
}

// The body's result; a runtime error in it gives LoadFailed with its number
// and description.
template <typename Body> int32_t WithReadErrors(QString& strErrorDescrption, int32_t& lngErrorCode, Body&& body)
{
    try {
        return body();
    } catch (const RaisedError& error) {
        lngErrorCode = error.Number();
        strErrorDescrption = error.Description();
        return clsQuorvelCollection::LoadFailed;
    }
}

} // namespace

int32_t clsQuorvelCollection::IsValidQVCFile(const QString& strFileName)
{
    QString description;
    int32_t code = 0;
    return LoadCollectionFile(strFileName, false, description, code);
}

int32_t clsQuorvelCollection::LoadCollectionFile(const QString& strFileName, bool bolLoadFile,
                                                 QString& strErrorDescrption, int32_t& lngErrorCode)
{
    if (!mdlFileFunctions::FileExists(strFileName))
        return FileMissing;
    return WithReadErrors(strErrorDescrption, lngErrorCode, [&]() -> int32_t {
        QByteArray data = ReadWholeFile(strFileName);
        // Collection data start with the 2-byte length of "QVC" and the letters.
        if (data.size() <= 6 || data.mid(2, 3) != QByteArrayLiteral("QVC"))
            return LoadLegacyQVFFile(strFileName, bolLoadFile, strErrorDescrption, lngErrorCode);
        // The checksum is taken off in place: a large file is not held twice.
        const auto stored = qFromLittleEndian<uint32_t>(data.constData() + data.size() - 4);
        data.chop(4);
        const bool checksumMatches = ByteFields::Crc32(data) == stored;
        if (!bolLoadFile)
            return checksumMatches ? Loaded : ChecksumMismatch;
        // A damaged file's failures are not shown one by one: its reader
        // tells the user once what could be read.
        m_recovered = Recovered::Everything;
        const int32_t loaded = LoadData(data, checksumMatches);
        m_form->SetFilename(strFileName);
        if (checksumMatches) {
            if (loaded == LoadFailed)
                throw RaisedError(m_loadFailure.number, QStringLiteral("clsQuorvelCollection"),
                                  m_loadFailure.description);
            return loaded;
        }
        // A damaged file that did not load gives what can still be read of
        // its script, else it is a failed load.
        if (loaded != Loaded && m_recovered != Recovered::ScriptOnly) {
            const QString recovered = RecoveredScript(data);
            if (recovered.isEmpty())
                throw RaisedError(RuntimeError::InvalidFileFormat, QStringLiteral("clsQuorvelCollection"),
                                  QStringLiteral("The collection file is damaged"));
            m_form->SetTxtEdit(recovered);
            m_recovered = Recovered::PartOfScript;
        }
        return ChecksumMismatch;
    });
}

std::optional<clsQuorvelCollection::LegacyLoop> clsQuorvelCollection::ReadLegacyLoopLine(const QByteArray& line)
{
    const QStringList parts = platform::FromCp1252(line).split(QLatin1Char(' '));
    const std::optional<double> loopState = parts.size() == 2 ? Number(parts[0]) : std::nullopt;
    const std::optional<double> loopCount = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
    if (!loopState || !loopCount)
        return std::nullopt;
    return LegacyLoop{*loopState, *loopCount};
}

int32_t clsQuorvelCollection::LoadLegacyQVFFile(const QString& strFileName, bool bolLoadFile,
                                                QString& strErrorDescrption, int32_t& lngErrorCode)
{
    if (!mdlFileFunctions::FileExists(strFileName))
        return FileMissing;
    return WithReadErrors(strErrorDescrption, lngErrorCode, [&]() -> int32_t {
        const QByteArray bytes = ReadWholeFile(strFileName);
        if (bytes.isEmpty())
            throw RaisedError(RuntimeError::InputPastEndOfFile, QStringLiteral("clsQuorvelCollection"),
                              QStringLiteral("Input past end of file"));
        // The first line ends at CR LF, or at a lone CR or LF.
        qsizetype lineEnd = 0;
        while (lineEnd < bytes.size() && bytes[lineEnd] != '\r' && bytes[lineEnd] != '\n')
            ++lineEnd;
        qsizetype scriptStart = lineEnd;
        if (scriptStart < bytes.size())
            scriptStart += bytes.mid(lineEnd, 2) == QByteArrayLiteral("\r\n") ? 2 : 1;

        const std::optional<LegacyLoop> loop = ReadLegacyLoopLine(bytes.first(lineEnd));
        if (!loop)
            return NotACollection;
        const auto [loopState, loopCount] = *loop;
        if (bolLoadFile) {
            RequireForm("LoadLegacyQVFFile");
            m_form->SetFilename(strFileName);
            m_form->SetChkLoop(Rounded<int16_t>(loopState));
            m_form->SetTxtLoop(QString::number(mdlGeneral::MinLong(Rounded<int32_t>(loopCount), 9999)));
            m_form->SetScriptBytes(bytes.sliced(scriptStart));
            m_form->SetChanged(false);
        }
        return Loaded;
    });
}
