#pragma once
// Removes the temporary files that atomic saves of our own files left behind
// when the program was killed in the middle of a save.

#include <QDateTime>
#include <QStringList>

#include <cstdint>

namespace SaveLeftovers {

// In the folder of each saved file, removes the temporaries a save of it makes
// ("QuorvelConfiguration.xml.qvsave.Ab3dE9") that nothing has written to for a
// minute: a save still running in another copy of the program keeps writing its
// own. Any other file is left alone. Returns how many were removed.
int32_t Remove(const QStringList& savedFiles, const QDateTime& now);

} // namespace SaveLeftovers
