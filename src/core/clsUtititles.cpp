#include "clsUtititles.h"

QString clsUtititles::RemoveEXT(const QString& fileName) const
{
    if (fileName.size() > 4 && fileName.at(fileName.size() - 4) == QLatin1Char('.'))
        return fileName.left(fileName.size() - 4);
    return fileName;
}
