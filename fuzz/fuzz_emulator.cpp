// Feeds the emulated printer the bytes a host sends it, in pieces and whole:
// both ways give the same progress items and printouts.
#include "FuzzSupport.h"
#include "emulator/clsEmulator.h"
#include "support/TempFolders.h"

#include <QHash>

#include <algorithm>

namespace {

// Everything an emulator raises for its pages, in order, as one text.
class RaisedLog {
public:
    explicit RaisedLog(clsEmulator& emulator)
    {
        QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator,
                         [this](const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind,
                                int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
                             m_text += text + u'|' + command;
                             for (const int32_t n : {start, end, kind, x1, y1, x2, y2})
                                 m_text += u' ' + QString::number(n);
                             m_text += u'\n';
                         });
        QObject::connect(&emulator, &clsEmulator::Printout, &emulator,
                         [this](const QByteArray& image, const QByteArray& buffer, int32_t lines, qint64 dropped) {
                             m_text += QStringLiteral("printout %1 %2 %3 %4\n")
                                           .arg(qHash(image))
                                           .arg(qHash(buffer))
                                           .arg(lines)
                                           .arg(dropped);
                         });
    }
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Flash commands save the printer's state into the configuration folder.
    qvtest::IsolateUserFolders();
    fuzz::StartApplication(argc, argv);
    fuzz::SilenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the size of the pieces the bytes arrive in.
    const size_t piece = data[0] + 1;
    const QByteArray stream = fuzz::Bytes(data + 1, size - 1);
    // Both made before either is fed, so that both start from the same state.
    clsEmulator pieces;
    clsEmulator whole;
    for (clsEmulator* printer : {&pieces, &whole}) {
        fuzz::Require(printer->LoadDefaultState(true));
        printer->SetSendProgress(true);
        // A small queue, so that making room in it is tried too.
        printer->SetInputQueueLimit(4096);
    }
    const RaisedLog piecesLog(pieces);
    const RaisedLog wholeLog(whole);
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(piece)) {
        pieces.RecieveByteData(stream.mid(at, qsizetype(piece)));
        fuzz::Require(pieces.ImageBufferWidth() >= 1 && pieces.ImageBufferWidth() <= clsEmulator::MaxImageBufferWidth);
        // The host reads exactly the replies that are queued.
        const int32_t queued = pieces.DataLengthInQueue();
        fuzz::Require(pieces.ReadFromEmulator(-1).size() == queued && pieces.DataLengthInQueue() == 0);
    }
    whole.RecieveByteData(stream);
    // A full reset and a firmware load empty the queue, and with it the rest of their delivery.
    if (!stream.contains("\x1B?") && !stream.contains(QByteArrayView("\x1B\x00", 2)))
        fuzz::Require(piecesLog.Text() == wholeLog.Text());
    return 0;
}
