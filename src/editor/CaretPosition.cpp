#include "editor/CaretPosition.h"

QString CaretPositionText(int32_t line, int32_t column, int32_t selLength, int32_t selStart)
{
    static const QString separator = QStringLiteral("    ");
    QString text = QStringLiteral("Line %1").arg(line + 1) + separator + QStringLiteral("Char %1").arg(column + 1);
    if (selLength != 0)
        text += separator + QStringLiteral("Sel %1").arg(selLength);
    return text + separator + QStringLiteral("Pos %1 ").arg(selStart);
}
