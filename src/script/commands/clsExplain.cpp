#include "clsExplain.h"

#include "platform/MessageBox.h"
#include "printer/clsPrinter.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRunOut = QStringLiteral("<* Stream ran out of bytes before complete>");
constexpr int kCommentColumn = 28;
constexpr int kTabWidth = 7;

QString ByteToken(uint8_t byte) { return QStringLiteral("<%1>").arg(byte, 3, 10, QLatin1Char('0')); }
QString SeqToken(const QByteArray& bytes)
{
    return QStringLiteral("<SEQ ") + QString::fromLatin1(bytes.toHex().toUpper()) + u'>';
}

// A tab, the tokens, tabs up to the comment column, the comment; tokens too
// long for the column go on a line of their own after the comment.
QString Line(const QString& tokens, const QString& comment, bool leadingTab = true)
{
    const QString tab = leadingTab ? QStringLiteral("\t") : QString();
    if (tokens.size() > kCommentColumn)
        return QStringLiteral("\t\t\t\t") + comment + kCrLf + tab + tokens + kCrLf;
    QString line = tab + tokens;
    for (int column = int(tokens.size()); column < kCommentColumn; column = (column / kTabWidth + 1) * kTabWidth)
        line += u'\t';
    return line + comment + kCrLf;
}

// Decodes a compressed graphic line stream from position p to the end of the bytes.
QString DecodeStream(const QByteArray& bytes, qsizetype p)
{
    enum class State { Size, Margin, Command, RepeatCount, ExpandValue };
    QString text = QStringLiteral("<ESC>S<* Start PVS Series Compressed Graphic Line>") + kCrLf;
    State state = State::Size;
    int64_t remaining = 0;
    uint8_t expandCount = 0;
    const qsizetype end = bytes.size();
    // Raw data after a command: the bytes that exist are shown, and running
    // past the end stops the decoding after this command.
    const auto rawData = [&](qsizetype count, const QString& tokens, const QString& comment) {
        const QByteArray data = bytes.mid(p + 1, count);
        text += Line(tokens + SeqToken(data), comment);
        remaining -= count;
        if (p + count >= end) {
            text += kRunOut + kCrLf;
            p = end - 1;
        } else {
            p += count;
        }
    };
    for (; p < end; ++p) {
        const auto byte = uint8_t(bytes.at(p));
        switch (state) {
        case State::Size:
            remaining = byte;
            text += Line(ByteToken(byte), QStringLiteral("<* Stream Size>"), false);
            state = State::Margin;
            continue;
        case State::Margin:
            text += Line(ByteToken(byte), QStringLiteral("<* Left Margin, %1 bytes>").arg(byte));
            state = State::Command;
            break;
        case State::RepeatCount:
            text += Line(QStringLiteral("<1>") + ByteToken(byte),
                         QStringLiteral("<* Repeat Line, %1 time%2>").arg(byte).arg(byte == 1 ? "" : "s"));
            state = State::Command;
            break;
        case State::ExpandValue:
            text += Line(ByteToken(expandCount) + ByteToken(byte),
                         QStringLiteral("<* Expand Byte, Repeat %1 %2 times>").arg(byte).arg(expandCount));
            state = State::Command;
            break;
        case State::Command:
            if (byte == 0x00) {
                text += Line(ByteToken(0), QStringLiteral("<** End Of Row Marker>"));
                state = State::Margin;
                continue;
            }
            if (byte == 0x01) {
                state = State::RepeatCount;
            } else if (byte == 0x02) {
                text += Line(ByteToken(2), QStringLiteral("<* STREAM ERROR: Undefined>"));
            } else if (byte < 0x80) {
                expandCount = byte;
                state = State::ExpandValue;
            } else if (byte == 0x80) {
                rawData(remaining > 1 ? remaining - 1 : 0, ByteToken(byte), QStringLiteral("<* Flat Mode>"));
            } else {
                rawData(byte - 0x80, ByteToken(byte), QStringLiteral("<* Move Data, %1 bytes>").arg(byte - 0x80));
            }
            break;
        }
        if (state == State::Margin)
            continue;
        if (remaining < 1)
            text += kRunOut + kCrLf;
        else
            --remaining;
    }
    return text;
}

} // namespace

std::optional<QString> clsExplain::ExplainBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || uint8_t(bytes.at(0)) != 0x1B)
        return std::nullopt;
    const qsizetype s = bytes.indexOf('S', 1);
    if (s < 0 || s + 1 >= bytes.size())
        return std::nullopt;
    return DecodeStream(bytes, s + 1);
}

void clsExplain::Explain(ExplainSelection& editor, clsPrinter* printer)
{
    clsScriptProcessor processor;
    int32_t status = 0;
    int32_t length = 0;
    int32_t loops = 1;
    const QByteArray bytes = processor.PreviewIn(editor.SelText(), printer, status, length, loops);
    if (status != 0 && status != script::ErrCanceled) {
        bool reveal = false;
        processor.ShowErrorMessage(reveal);
        // The error's place counts within the selection that ran.
        editor.Select(editor.SelStart() + processor.LastErrorLocation(), processor.LastErrorLength());
        return;
    }
    if (!printer || printer->LegacyInterfaceEnum() != kPVSFamily) {
        // Silence would look like a fault: the user is told when it applies.
        platform::MsgBox(QStringLiteral("Explain applies to printers of the PVS12 family only. The current printer "
                                        "profile is %1.")
                             .arg(printer ? printer->PrinterName() : QStringLiteral("none")),
                         platform::MsgButtons::OK, platform::MsgIcon::Information);
        return;
    }
    if (const std::optional<QString> explained = ExplainBytes(bytes.left(length)))
        editor.ReplaceSelection(*explained);
    else
        platform::MsgBox(QStringLiteral("Explain could not explain this."));
}
