#pragma once
// An emulator on the built-in default state, with an empty configuration folder
// and every message box recorded.

#include "EmuRecorder.h"
#include "EmuStateFiles.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

// A font download: header with the given name and glyph records, then the rows.
inline QByteArray
FontDownload(const QByteArray& name, int bytesPerRow, int cellHeight,
             const QList<std::tuple<uint8_t, int, int, int>>& glyphs) // code, advance, first row, rows
{
    QByteArray header(800, '\0');
    header[2] = char(bytesPerRow);
    header[4] = char(cellHeight);
    header.replace(5, name.size(), name);
    QByteArray data;
    for (const auto& [code, advance, first, rows] : glyphs) {
        header[32 + 3 * code] = char(advance);
        header[33 + 3 * code] = char(first);
        header[34 + 3 * code] = char(rows);
    }
    // Rows in code order, each row's bytes holding its code.
    for (int code = 0; code < 256; ++code)
        data.append(QByteArray(uint8_t(header[34 + 3 * code]) * bytesPerRow, char(code)));
    return QByteArray("\x1B&\x00", 3) + header + data;
}

class EmuFlashFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(clsEmulator::StateFilePath());
        m_previous = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            messages.append(request);
            return int(platform::vbOK);
        });
        Recreate();
    }

    void TearDown() override
    {
        platform::SetMessageBoxHandler(m_previous);
        QFile::remove(clsEmulator::StateFilePath());
    }

    // A new emulator, created as the program creates it.
    void Recreate()
    {
        m_fedThisPage = 0;
        recorder.reset();
        emulator = std::make_unique<clsEmulator>();
        recorder = std::make_unique<EmuRecorder>(*emulator);
        QObject::connect(emulator.get(), &clsEmulator::EmulatorNotice,
                         [this](const QString& notice) { notices.append(notice); });
    }

    // The items of one delivery without the page start, positions counted from
    // the delivery's first byte.
    QList<EmuItem> Feed(const QByteArray& bytes)
    {
        recorder->Clear();
        emulator->RecieveByteData(bytes);
        QList<EmuItem> items;
        for (EmuItem item : recorder->items) {
            if (item.text.startsWith(QStringLiteral("The first 72 pixel lines")))
                continue;
            for (int32_t* position : {&item.start, &item.end})
                if (*position > 0)
                    *position -= m_fedThisPage;
            items.append(item);
        }
        m_fedThisPage = recorder->printouts.isEmpty() ? m_fedThisPage + int32_t(bytes.size()) : 0;
        return items;
    }

    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : messages)
            texts.append(request.text);
        return texts;
    }

    std::unique_ptr<clsEmulator> emulator;
    std::unique_ptr<EmuRecorder> recorder;
    QList<platform::MessageRequest> messages;
    QStringList notices;

private:
    platform::MessageBoxHandler m_previous;
    int32_t m_fedThisPage = 0;
};
