#include "PrinterFontTest.h"

#include "platform/DevicePortIO.h"

#include <QList>

namespace {

// ESC and two bytes.
QByteArray EscBytes(char first, char second)
{
    const char command[] = {'\x1b', first, second};
    return QByteArray(command, sizeof command);
}

// A printer that never ends its answer is not listened to for longer than this many bytes a part.
constexpr qsizetype LongestAnswer = 4096;

// The slot list the printer answers ESC ENQ EOT with.
const QByteArray SlotListRequest = QByteArrayLiteral("\x1b\x05\x04");

} // namespace

QString PrinterFontTest::SerialSettingsText(const PortChoice& port)
{
    return QStringLiteral("baud=%1 parity=%2 data=%3 stop=1")
        .arg(port.Baud, port.Parity.left(1).toLower(), port.DataBits);
}

bool PrinterFontTest::OpenPort(const PortChoice& port)
{
    // A device path or a network address names itself; the list's names take the colon.
    const bool named = port.Name.startsWith(QLatin1Char('/')) || port.Name.contains(QLatin1Char(':'));
    const QString name = named ? port.Name : port.Name + QLatin1Char(':');
    int32_t opened = 0;
    if (port.Parallel) {
        opened = m_io.OpenPort(name, QString());
    } else {
        const int32_t handshaking = port.Handshaking == QStringLiteral("Hardware")   ? 2
                                    : port.Handshaking == QStringLiteral("XON/XOFF") ? 1
                                                                                     : 0;
        m_io.SetHandshaking(handshaking);
        opened = m_io.OpenPortWithSettings(name, SerialSettingsText(port));
    }
    if (opened == 0)
        return false;
    m_io.SetReceiveTimeouts(100, 5);
    return true;
}

void PrinterFontTest::ClosePort() { m_io.ClosePort(); }

bool PrinterFontTest::Send(const QByteArray& bytes) { return m_io.SendBytes(bytes) == bytes.size(); }

QByteArray PrinterFontTest::ReadLine()
{
    QByteArray line;
    int zeros = 0;
    while (line.size() < LongestAnswer) {
        // No answer in time reads as a zero byte, so a silent printer ends the line too.
        const char byte = char(m_io.ReceiveByte());
        if (byte == '\n')
            return line;
        if (byte == '\r')
            continue;
        line.append(byte);
        if (byte == '\0' && ++zeros == 2)
            return line;
    }
    return line;
}

PrinterFontTest::SlotSearch PrinterFontTest::FindFreeSlot(Model model)
{
    SlotSearch search;
    if (!Send(SlotListRequest)) {
        search.Failure = QStringLiteral("The printer did not return the expected data. Please check the printer "
                                        "connection and port settings and try again.");
        return search;
    }
    if (model == Model::Mrx68XX) {
        m_io.DelayMs(500);
        const QList<QByteArray> lines = m_io.ReceiveString(m_io.InputCount()).split('\n');
        QList<QByteArray> answer;
        for (const QByteArray& line : lines)
            answer.append(line.endsWith('\r') ? line.chopped(1) : line);
        if (answer.size() < 2) {
            search.Failure = QStringLiteral("The printer did not return the expected data. Please check the printer "
                                            "connection and port settings and try again.");
            return search;
        }
        for (int slot = 0; slot < SlotCount && slot < answer.size() && !search.FreeSlot; ++slot)
            if (answer.at(slot) == QByteArray::number(slot) + ": ")
                search.FreeSlot = slot;
    } else {
        m_io.DelayMs(100);
        for (int slot = 0; slot < SlotCount; ++slot) {
            const QByteArray line = ReadLine();
            const QByteArray free =
                model == Model::Mrx3410 ? QByteArray(2, '\0') : QByteArray::number(slot) + QByteArrayLiteral(":");
            if (!search.FreeSlot && line == free)
                search.FreeSlot = slot;
        }
        // The answer ends with two zero-terminated parts that say nothing about the slots.
        for (int part = 0; part < 2; ++part)
            for (int read = 0; read < LongestAnswer && m_io.ReceiveByte() != 0; ++read) {
            }
    }
    if (!search.FreeSlot)
        search.Failure =
            QStringLiteral("There are no free font slots in this printer. Please erase some and try again.");
    return search;
}

bool PrinterFontTest::SendBuffered(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        m_buffer.append(byte);
        if (m_buffer.size() == SendBufferSize && !Flush())
            return false;
    }
    return true;
}

bool PrinterFontTest::Flush()
{
    const QByteArray block = std::exchange(m_buffer, {});
    return block.isEmpty() || Send(block);
}

bool PrinterFontTest::Upload(const QByteArray& fontFile)
{
    constexpr qsizetype HeadSize = 800;
    m_buffer.clear();
    return Send(QByteArray("\x1b&\0", 3)) && SendBuffered(fontFile.left(HeadSize)) && Flush() &&
           SendBuffered(fontFile.mid(HeadSize)) && Flush();
}

QByteArray PrinterFontTest::ParagraphTest(Model model, int slot, bool highestQuality)
{
    const QByteArray crlf = QByteArrayLiteral("\r\n");
    const QByteArray paragraph = QByteArrayLiteral(
        "     This paragraph is designed to test your font in the printer so that you can see how it will look when "
        "printing common text. It is normal for words to wrap around the sides of the page and not be hyphanted. the "
        "quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG.");
    const QByteArray amounts = QByteArrayLiteral(" $1234.04 of  $199.20\r\n $ 567.89 of  $  1.33\r\n"
                                                 " $  14.04 of  $   .20\r\n $   7.89 of  $   .03");
    const QByteArray switchCommand = model == Model::Mrx68XX ? EscBytes('!', char(slot + 128)) : EscBytes('u', '\x01');
    QByteArray text = QByteArrayLiteral("Kiosk Printer Printer Paragraph Test") + crlf + crlf + paragraph + crlf +
                      crlf + amounts + switchCommand + crlf + crlf + paragraph + crlf + crlf + amounts + crlf + crlf;
    for (int feed = 0; feed < 7; ++feed)
        text += QByteArrayLiteral("\x1bJJ");
    text += '\x1e';

    const bool slow = highestQuality && model != Model::Mrx68XX;
    QByteArray bytes = EscBytes('!', char(slot));
    if (slow)
        bytes += QByteArrayLiteral("\x1bP\x08\x01");
    bytes += QByteArray("\x1b"
                        "B\0",
                        3);
    bytes += text;
    if (slow)
        bytes += QByteArrayLiteral("\x1bP\x08\x11");
    return bytes;
}
