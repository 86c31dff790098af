#pragma once
// Finding and replacing text in a document the way the find and replace
// dialog asks for it: downwards or upwards from the selection, whole words
// only, with or without matching case.

#include <QString>

#include <cstdint>
#include <optional>

namespace TextSearch {

// The dialog's choices, as its requests carry them.
enum Flags : int32_t { Down = 1, WholeWord = 2, MatchCase = 4 };

struct Span {
    int32_t start;
    int32_t length;
    bool operator==(const Span&) const = default;
};

// The first occurrence after the selection (Down), or the last one that
// starts before it; none for an empty text to find or when there is none.
std::optional<Span> FindNext(const QString& text, const QString& what, int32_t selStart, int32_t selLength,
                             int32_t flags);

// True when the selection is an occurrence of what, so that Replace replaces it.
bool SelectionMatches(const QString& text, const QString& what, int32_t selStart, int32_t selLength, int32_t flags);

// Replaces every occurrence in the whole text; the number of replacements.
int32_t ReplaceAll(QString& text, const QString& what, const QString& with, int32_t flags);

} // namespace TextSearch
