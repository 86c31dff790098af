#pragma once
// What the settings file holds for a key, read from the file itself.

#include "support/CoreFixture.h"

#include <QRegularExpression>

#include <optional>

// The stored text of the key's Setting element; none when the file has no such element.
inline std::optional<QString> StoredSetting(const QString& key)
{
    const QRegularExpression element(
        QStringLiteral("<Setting Name=\"%1\"(?: />|>([^<]*)</Setting>)").arg(QRegularExpression::escape(key)));
    const QRegularExpressionMatch match = element.match(CoreFixture::SettingsFileText());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}
