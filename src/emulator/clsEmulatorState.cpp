// The emulated printer's state file: saving and loading the flash, the default
// state built into the program, and the factory reset.

#include "clsEmulator.h"

#include "EmuStateFile.h"

#include "core/RaisedError.h"
#include "core/SettingsFile.h"
#include "core/mdlError.h"
#include "platform/DamagedFileAside.h"
#include "platform/DurableFile.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>

namespace {

const QString kStateFileName = QStringLiteral("PrinterState.tes");
const QString kDefaultState = QStringLiteral(":/emulator/DefaultPrinterState.tes");

void Critical(const QString& text) { platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical); }

// Goes the way of every failed write of the program's own files, the settings
// among them: recorded and told through the error handler, so that a
// command-line run during which it happened ends with a failing status.
void ReportNotSaved(const QString& text)
{
    (void)mdlError::GlobalErrorHandler(
        {QStringLiteral("ClassEmu:SaveState"), RuntimeError::PathFileAccessError, QStringLiteral("clsEmulator"), text});
}

QString RefusalText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("The emulated printer state ") + fileName +
           QStringLiteral(" does not appear to be a printer state file, it will not be used ") + reason;
}

QString ImageRefusal(EmuStateFile::ImageResult result, const QString& fileName)
{
    using R = EmuStateFile::ImageResult;
    switch (result) {
    case R::TooShort:
        return QStringLiteral("The emulated printer state ") + fileName +
               QStringLiteral(" is not valid and will not be used.");
    case R::BadHeader:
        return RefusalText(fileName, QStringLiteral("(bad header)."));
    case R::LengthMismatch:
        return RefusalText(fileName, QStringLiteral("(file length mismatch)."));
    case R::CrcMismatch:
        return RefusalText(fileName, QStringLiteral("(CRC mismatch)."));
    case R::DecompressionError:
        return RefusalText(fileName, QStringLiteral("(decompression error)."));
    case R::Ok:
        break;
    }
    return {};
}

} // namespace

QString clsEmulator::StateFilePath() { return mdlGeneral::GetConfigurationFolder() + kStateFileName; }

// The file is replaced as a whole, so a failed save leaves the last good state.
void clsEmulator::SaveState(const QString& fileName)
{
    const QString failed = QStringLiteral("There was an error writing the emulated printer state to ") + fileName +
                           QStringLiteral(" (%1). The state was not saved.");
    int zlibResult = 0;
    const std::optional<QByteArray> image =
        EmuStateFile::BuildImage(EmuStateFile::PackBody(m_flash, m_parameters), zlibResult);
    if (!image) {
        ReportNotSaved(failed.arg(QStringLiteral("compression error %1").arg(zlibResult)));
        return;
    }
    platform::DurableFile file(fileName);
    if (!file.Replace(*image)) {
        ReportNotSaved(failed.arg(file.Reason()));
        return;
    }
    emit EmulatorNotice(QStringLiteral("The emulated printer's flash memory was stored to disk (") +
                        QLocale().toString(qlonglong(image->size())) + QStringLiteral(" bytes)."));
}

bool clsEmulator::LoadState(const QString& fileName, bool forceDefault, bool silent)
{
    QString refusal;
    const StateRead read = ReadState(fileName, forceDefault, silent, refusal);
    if (read == StateRead::Refused && !silent && !refusal.isEmpty())
        Critical(refusal);
    return read == StateRead::Loaded;
}

void clsEmulator::LoadStoredState()
{
    const QString fileName = StateFilePath();
    QString refusal;
    if (ReadState(fileName, false, false, refusal) != StateRead::Refused || !QFileInfo(fileName).isFile())
        return;
    // The next save of the state would replace the refused file.
    const std::optional<QString> aside = platform::SetDamagedFileAside(fileName);
    const int error = errno;
    refusal += aside ? QStringLiteral(" The file is kept as %1.").arg(*aside)
                     : QStringLiteral(" The file could not be kept as %1 (%2), so the next save of the state "
                                      "replaces it.")
                           .arg(platform::DamagedCopyPath(fileName), QString::fromLocal8Bit(std::strerror(error)));
    // Without a state the emulated printer has no fonts and would discard all text.
    QString defaultRefusal;
    if (ReadState(QString(), true, true, defaultRefusal) == StateRead::Loaded)
        refusal += QStringLiteral("\r\n\r\nThe emulated printer starts from its built-in default state instead.");
    Critical(refusal);
}

clsEmulator::StateRead clsEmulator::ReadState(const QString& fileName, bool forceDefault, bool silent, QString& refusal)
{
    using EmuStateFile::ImageResult;
    const bool fromFile = !forceDefault && !fileName.isEmpty() && QFileInfo(fileName).isFile();
    QByteArray image;
    QByteArray body;
    if (fromFile) {
        QFile file(fileName);
        // A file far larger than any state is refused before it is read.
        const qint64 limit = EmuStateFile::HeaderSize + EmuStateFile::MaxRawLength;
        if (file.open(QIODevice::ReadOnly))
            image = file.read(std::min(file.size(), limit + 1));
        // A state that cannot be read is refused like a damaged one, so that the
        // emulated printer still starts, from its built-in state.
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            refusal = QStringLiteral("The emulated printer state ") + fileName +
                      QStringLiteral(" could not be read, it will not be used (") + file.errorString() +
                      QStringLiteral(").");
            return StateRead::Refused;
        }
        ImageResult result = image.size() > limit ? ImageResult::LengthMismatch : EmuStateFile::Unpack(image, {}, body);
        if (result != ImageResult::Ok) {
            refusal = ImageRefusal(result, fileName);
            return StateRead::Refused;
        }
    } else {
        QFile resource(kDefaultState);
        if (resource.open(QIODevice::ReadOnly))
            image = resource.readAll();
        const ImageResult result = EmuStateFile::Unpack(image, {.Strict = false}, body);
        if (result == ImageResult::TooShort) {
            Critical(QStringLiteral("Internal error loading default TES state (insufficient data). The state was not "
                                    "loaded."));
            return StateRead::Refused;
        }
        if (result != ImageResult::Ok) {
            refusal = ImageRefusal(result, kDefaultState);
            return StateRead::Refused;
        }
    }
    EmuStateFile::State state;
    const EmuStateFile::ParsedBody parsed = EmuStateFile::ParseBody(body, state);
    if (parsed.Result == EmuStateFile::BodyResult::Damaged) {
        refusal = RefusalText(fromFile ? fileName : kDefaultState, QStringLiteral("(damaged contents)."));
        return StateRead::Refused;
    }
    m_flash = std::move(state.Flash);
    m_parameters = state.Parameters;
    switch (parsed.Result) {
    case EmuStateFile::BodyResult::Expansion:
        if (!silent)
            platform::MsgBox(QStringLiteral("This emulated printer state has features that are not available in this "
                                            "version of Quorvel. Those features will not be available (XML expansion "
                                            "data, ") +
                                 QString::number(parsed.ExpansionLength) + QStringLiteral(" bytes)."),
                             platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return StateRead::LoadedWithRemark;
    case EmuStateFile::BodyResult::SizeMismatch:
        if (!silent)
            platform::MsgBox(QStringLiteral("There was a byte size mismatch reading the printer state, but the read "
                                            "operation was successful. This file may be from a newer version of "
                                            "Quorvel."));
        return StateRead::LoadedWithRemark;
    default:
        break;
    }
    if (!silent)
        emit EmulatorNotice(QStringLiteral("The emulated printer's flash memory was read from disk."));
    return StateRead::Loaded;
}

void clsEmulator::StoreFlash()
{
    if (m_store == StateStore::UserFile)
        SaveState(StateFilePath());
}

void clsEmulator::LoadStartState()
{
    if (m_store == StateStore::Private) {
        (void)LoadDefaultState(true);
        return;
    }
    mdlError::Trapped(QStringLiteral("ClassEmu:Initialize"), [this] { LoadStoredState(); });
}

void clsEmulator::DefaultPrinter()
{
    if (m_store == StateStore::Private) {
        (void)LoadDefaultState(true);
        return;
    }
    const QString fileName = StateFilePath();
    QFile file(fileName);
    // Loading the old file again would look like a reset that worked.
    if (file.exists() && !file.remove()) {
        Critical(QStringLiteral("The emulated printer state ") + fileName + QStringLiteral(" could not be deleted (") +
                 file.errorString() + QStringLiteral("). The factory defaults were not restored."));
        return;
    }
    mdlError::Trapped(QStringLiteral("ClassEmu:DefaultPrinter"), [&] { (void)LoadState(fileName, false, false); });
}

bool clsEmulator::LoadDefaultState(bool silent) { return LoadState(QString(), true, silent); }
