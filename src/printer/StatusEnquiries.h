#pragma once
// The status enquiries offered for each kiosk printer family, written in the
// script notation, and the editing of an entry's value placeholder.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace StatusEnquiries {

// The last entry of every list; it asks for a typed enquiry.
inline const QString kCustomEntry = QStringLiteral("Custom Enquiry...");
inline const QString kCustomLabel = QStringLiteral(": Custom Query");

// "command: label" entries in list order, the custom entry last.
QStringList EntriesFor(int32_t family, int32_t flags);
// The families whose printers take "!C" CR LF before a text enquiry.
bool NeedsCommandPrefix(int32_t family);
inline const QByteArray kCommandPrefix = QByteArrayLiteral("!C\r\n");
// The family that is read without a poll delay.
bool StartsWithoutDelay(int32_t family);

// The entry's command: its text up to the first colon.
QString CommandOf(const QString& entry);
// The name of the command's value placeholder ("</name>"); none when it has none.
std::optional<QString> PlaceholderName(const QString& command);
// The prompt that asks for the placeholder's value.
QString PlaceholderPrompt(const QString& name);
// The number an answer stands for: its leading number, 0 without one; none when
// it does not fit the one byte a placeholder stands for.
std::optional<int32_t> PlaceholderValue(const QString& answer);
// The entry with every "</name>" replaced by the value in brackets.
QString FillPlaceholder(const QString& entry, const QString& name, int32_t value);
// A typed enquiry with its colons written as bytes, so that it stays one command.
QString EscapeColons(const QString& typed);

// The poll delay kept between 20 and 65535 ms; text without a leading number counts as 0.
int32_t BoundedDelay(const QString& text);
// The delay an enquiry waits for its reply: the text's number, rounded, within 0 to 65535 ms.
int32_t SendDelay(const QString& text);
// The delay continuous mode needs at least.
inline constexpr int32_t kContinuousDelayMs = 150;

} // namespace StatusEnquiries
