#pragma once
// The texts of the VKQ command language: the command lines the window writes,
// the rules its replies are judged by, the name rule of custom entries and the
// lines it inserts into a script.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace VkqCommands {

// Status colours, as stored RGB numbers (red in the low byte).
inline constexpr int32_t kGreen = 0x00DC00;
inline constexpr int32_t kYellow = 0x00DCDC;
inline constexpr int32_t kRed = 0x5E5EFF;

// Reply sizes and times.
inline constexpr int32_t kReplyWaitMs = 1000;
inline constexpr int32_t kLargestValueReply = 1024;
inline constexpr int32_t kLargestSectionReply = 1024576;
inline constexpr int32_t kEmptyReadPauseMs = 100;
inline constexpr int32_t kMissesBeforeGivingUp = 15;
// A printer that never ends its list must not fill the memory: past the size
// of the largest section reply the read gives up as after too many misses.
inline constexpr qsizetype kLargestSettingList = kLargestSectionReply;

QString DoCommand(const QString& name);
// The read of one value, also the verifying read of Set.
QString GetCommand(const QString& name);
QString SetCommand(const QString& name, const QString& value);
QString AllcvCommand();
// The read of a section or of a custom entry.
QString ListCommand(const QString& name);

// The name and the value are spliced between quotes of a command line: a quote
// or a control character would end the line early or start another command.
bool CanCarry(const QString& text);

// A single value comes back between quotes.
bool IsValidReply(const QString& reply);
QString ReplyValue(const QString& reply);
// The setting list ends with CR LF and an empty quoted value.
bool IsCompleteList(const QByteArray& collected);
// The printer's answer to a section it cannot list.
bool IsUnsupportedSection(const QByteArray& reply);

// Letters, then one or more groups of "." and letters, digits or underscores.
bool IsValidVkqName(const QString& name);

// Insert Into Script: the line of the command word for the menu index (0 set,
// 1 get, 2 do), ending with the notation of CR LF and the editor's line break. None when
// the name or the value holds a character that would change the script:
// a quote, a control character or the "<" that opens notation.
enum InsertKind : int32_t { InsertSet = 0, InsertGet = 1, InsertDo = 2 };
std::optional<QString> ScriptLine(int32_t kind, const QString& name, const QString& value);

// Which buttons and insert items a name in the name box allows.
struct ButtonStates {
    bool get = false;
    bool set = false;
    bool doCommand = false;
    bool insert = false;
    bool insertSetAndDo = false;
    // The caption of the Get button; empty: the name box is empty and the
    // caption and the insert items stay as they are.
    QString getCaption;
};
ButtonStates ForName(const QString& name);

} // namespace VkqCommands
