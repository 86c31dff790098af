#pragma once
// What the graphics conversion window works on: the opened bitmap, the chosen
// output kind and its options, and the data its commands export, send to the
// printer or put into a script. The window only shows and asks.

#include "graphics/MonochromeBitmap.h"
#include "graphicsui/ConversionOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class DocumentResources;
class clsCommuncation;

class ConversionSession {
public:
    // An output kind: its code (SelectedOption), its Format menu item and texts.
    struct OutputKind {
        int32_t code;
        QString menuCaption;
        // The second status panel while the size is found, and after it when set.
        QString kindText;
        QString convertedKindText;
        // The first status panel when the size query answers -1.
        QString refusal;
        QString resourcePrefix;
        // The export's save dialog.
        QString saveTitle;
        QString filterName;
        QString extension;
        QString settingsKey;
    };
    static constexpr int32_t Logotype = 0;
    static constexpr int32_t GraphicsPage = 1;
    static constexpr int32_t CompressedPage = 2;
    static constexpr int32_t WideHeadPage = 3;
    static constexpr int32_t MRXMGraphics = 4;
    static constexpr int32_t KDSSegmented = 5;
    static constexpr int32_t KDSBigBlock = 7;
    // In Format menu order.
    static const QList<OutputKind>& Kinds();
    static const OutputKind& Kind(int32_t code);

    // The three status panels: progress and size, output kind, picture
    // information (empty: the panel keeps its text).
    struct StatusTexts {
        QString progress;
        QString kind;
        QString picture;
    };

    ConversionOptions Options;
    int32_t SelectedOption = Logotype;
    // The user has confirmed the options since the bitmap was opened.
    bool bolOptionsSet = false;
    // Shows the options dialog over Options; the logotype commands ask through
    // it until the options are confirmed.
    std::function<void()> ShowOptions;

    // The window loads: the name and the kind start afresh, the number, header
    // and footer stay as the run left them.
    void Load();
    // The window unloads: the bitmap is forgotten.
    void Unload();

    // Asks for a bitmap until one reads or the user cancels; the options
    // count as unconfirmed either way. True when a bitmap was opened.
    bool Open();
    // Reads the bitmap (the user is told why it cannot be); false leaves the
    // session as it was.
    [[nodiscard]] bool OpenFile(const QString& path);
    bool FileLoaded() const { return m_fileLoaded; }
    const QString& FileName() const { return m_fileName; }
    // False, with the user told, when no bitmap is open.
    [[nodiscard]] bool RequireFile() const;

    // Finds the size of the selected kind, keeping what it converted for the commands.
    StatusTexts UpdateInfo();

    // Writes the selected kind to a file the user chooses.
    void Export();
    // Sends the selected kind to the printer; a logotype is followed by its
    // test printout. The sequence stops at the first send that fails.
    void Upload(clsCommuncation& io);
    // The selected kind's data as script text.
    std::optional<QString> ScriptText();
    // Adds the data to the resources (or finds an equal one, if the user
    // agrees) and answers the script line that uses it.
    std::optional<QString> ResourceReference(DocumentResources& resources);

    static void EraseAllLogotypes(clsCommuncation& io);
    static void PrintLogotypes(clsCommuncation& io);

private:
    // The logotype data with confirmed options; the user is told why not.
    std::optional<QByteArray> LogotypeData();
    // The selected kind's data, framed by the header's and footer's bytes when asked.
    std::optional<QByteArray> CommandData(bool withHeaderAndFooter);
    // The graphics of a kind other than the logotype, converted once per bitmap and kind.
    std::optional<QByteArray> Converted();
    QByteArray Convert(int32_t kind);

    bool m_fileLoaded = false;
    QString m_fileName;
    MonochromeBitmap m_bitmap;
    // The last conversion and the kind it was made for; -1 when there is none.
    QByteArray m_kept;
    int32_t m_keptKind = -1;
};
