#pragma once
// Where the word keys (Ctrl+Left, Ctrl+Right, their Shift forms, Ctrl+Backspace
// and Ctrl+Delete) go in a document whose over-long lines show as several
// display lines (DisplayLines): a display split is nothing to them, so a word
// that a split parts is one word. Elsewhere they go where the text box's own
// word keys go.

class QTextDocument;

namespace DisplayWords {

// The document position a word step to the left of the position reaches.
int Previous(const QTextDocument& document, int position);
// The document position a word step to the right of the position reaches.
int Next(const QTextDocument& document, int position);

} // namespace DisplayWords
