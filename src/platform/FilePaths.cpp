#include "FilePaths.h"

namespace platform {

QString SystemPath(const QString& fileName) { return QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')); }

} // namespace platform
