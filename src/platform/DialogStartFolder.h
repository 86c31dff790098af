#pragma once
// Where a file dialog opens for the initial folder a request names.

#include <QString>

namespace platform {

// The folder itself, or the nearest existing folder above a path that is none
// (a remembered file, or a folder since removed); empty when nothing of the
// path exists. Never a name for the dialog to prefill.
QString DialogStartFolder(const QString& initialFolder);

} // namespace platform
