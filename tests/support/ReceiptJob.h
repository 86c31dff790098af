#pragma once
// A job of receipts for the emulated printer: text lines, each receipt cut,
// as the bytes the printer receives and as the program's script that sends
// them, so that the emulator, its window and the command-line run can be given
// the same job.

#include <QByteArray>

#include <cstdint>

namespace qvtest {

constexpr int kLinesPerReceipt = 60;

inline QByteArray ReceiptLine(int line)
{
    return "Item " + QByteArray::number(line).rightJustified(2, '0') + "  Widget, blue, large     12.50";
}

// One receipt of that many lines, cut, in the script's notation or as bytes.
inline QByteArray Receipt(int lines, bool script)
{
    QByteArray receipt;
    for (int line = 0; line < lines; ++line)
        receipt += ReceiptLine(line) + (script ? "<CR><LF>" : "\r\n");
    return receipt + (script ? "<RS>" : "\x1E");
}

// Receipts of kLinesPerReceipt lines, the last one shorter where the count asks.
inline QByteArray ReceiptBytes(int64_t lines)
{
    const QByteArray full = Receipt(kLinesPerReceipt, false);
    QByteArray job = full.repeated(qsizetype(lines / kLinesPerReceipt));
    if (lines % kLinesPerReceipt != 0)
        job += Receipt(int(lines % kLinesPerReceipt), false);
    return job;
}

// The script that sends ReceiptBytes(lines): a loop over the full receipts.
inline QByteArray ReceiptScript(int64_t lines)
{
    QByteArray script;
    if (lines >= kLinesPerReceipt)
        script += "<LOOP " + QByteArray::number(lines / kLinesPerReceipt) + ">" + Receipt(kLinesPerReceipt, true) +
                  "<ENDLOOP>";
    if (lines % kLinesPerReceipt != 0)
        script += Receipt(int(lines % kLinesPerReceipt), true);
    return script;
}

} // namespace qvtest
