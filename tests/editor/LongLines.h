#pragma once
// Over-long lines as the editor meets them: a captured job's raster shown as
// one line of bracketed byte codes.

#include <QString>

namespace qvtest {

inline QString RasterLine(int codes)
{
    QString line;
    for (int code = 0; code < codes; ++code)
        line += code % 5 == 0 ? QStringLiteral("<255>") : QStringLiteral("<0>");
    return line;
}

} // namespace qvtest
