#include "editor/BlockIndent.h"

namespace BlockIndent {

QString Indent(const QString& block, bool lineStart)
{
    QString result = lineStart ? QStringLiteral("\t") + block : block;
    return result.replace(QLatin1Char('\n'), QStringLiteral("\n\t"));
}

QString Outdent(const QString& block)
{
    QString result = block.startsWith(QLatin1Char('\t')) ? block.mid(1) : block;
    return result.replace(QStringLiteral("\r\n\t"), QStringLiteral("\r\n"));
}

} // namespace BlockIndent
