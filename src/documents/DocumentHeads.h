#pragma once
// Tells from a file's first bytes that none of the document readers can open
// it, so that a large file of another kind is refused without reading it all.

#include <QString>

namespace DocumentHeads {

// True when the file's first bytes are those of no collection, older text
// document or XML document; false also when the file cannot be read, which
// the readers report themselves.
bool Unknown(const QString& fileName);

} // namespace DocumentHeads
