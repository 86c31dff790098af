#pragma once
// Glyphora's open and save dialogs through one function each, so that tests
// answer them without a screen.

#include <QString>

#include <functional>

namespace FontFileDialogs {

struct Choice {
    QString fileName; // empty when cancelled
    int filterIndex = 1;
};
struct Request {
    bool save = false;
    QString filter; // entries in the "Text(*.X)|*.X|…" form
};
using Handler = std::function<Choice(const Request&)>;

Choice Ask(const Request& request);
Handler SetHandler(Handler handler);

} // namespace FontFileDialogs
