#pragma once
// Records what an emulator raises: progress items, printouts and reply notices.

#include "emulator/clsEmulator.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>

#include <ostream>

struct EmuItem {
    QString text;
    QString command;
    int32_t start = -1;
    int32_t end = -1;
    int32_t kind = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    bool operator==(const EmuItem&) const = default;
};

inline void PrintTo(const EmuItem& item, std::ostream* out)
{
    *out << "(\"" << item.text.toStdString() << "\", " << item.command.toStdString() << ", " << item.start << ", "
         << item.end << ", kind " << item.kind << ", " << item.x1 << ", " << item.y1 << ", " << item.x2 << ", "
         << item.y2 << ")";
}

struct EmuPrintout {
    QByteArray image;
    QByteArray buffer;
    int32_t lines = 0;
    // The page's first bytes that the buffer lacks.
    qint64 dropped = 0;

    bool operator==(const EmuPrintout&) const = default;
};

inline void PrintTo(const EmuPrintout& page, std::ostream* out)
{
    *out << "printout of " << page.lines << " lines from \"" << page.buffer.toHex().toStdString() << "\" lacking "
         << page.dropped << " bytes";
}

class EmuRecorder {
public:
    explicit EmuRecorder(clsEmulator& emulator)
    {
        QObject::connect(&emulator, &clsEmulator::EmulatorProgress, &emulator,
                         [this](const QString& text, const QString& command, int32_t start, int32_t end, int32_t kind,
                                int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
                             items.append({text, command, start, end, kind, x1, y1, x2, y2});
                         });
        QObject::connect(&emulator, &clsEmulator::Printout, &emulator,
                         [this](const QByteArray& image, const QByteArray& buffer, int32_t lines, qint64 dropped) {
                             printouts.append({image, buffer, lines, dropped});
                         });
        QObject::connect(&emulator, &clsEmulator::DataReady, &emulator,
                         [this](int32_t length) { dataReady.append(length); });
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const EmuItem& item : items)
            texts.append(item.text);
        return texts;
    }

    void Clear()
    {
        items.clear();
        printouts.clear();
        dataReady.clear();
    }

    QList<EmuItem> items;
    QList<EmuPrintout> printouts;
    QList<int32_t> dataReady;
};
