#include "options/PortAliasScript.h"

#include "comm/clsCommuncation.h"
#include "options/CommOptionTable.h"

#include <QList>

#include <utility>

namespace PortAliasScripts {

namespace {

using Setting = std::pair<QString, QString>;

QList<Setting> KindLines(const clsCommuncationSettings& settings, int32_t kind)
{
    if (kind == clsCommuncation::InterfaceSerial)
        return {{QStringLiteral("BaudRate"), QString::number(settings.BaudRate())},
                {QStringLiteral("Parity"), settings.Parity()},
                {QStringLiteral("DataBits"), QString::number(settings.DataBits())},
                {QStringLiteral("Handshaking"), settings.Handshaking()},
                {QStringLiteral("StopBits"), QString::number(double(settings.StopBits()))}};
    if (kind == clsCommuncation::InterfaceParallel)
        return {
            {QStringLiteral("ForceParNeg"), settings.ForceParNeg() ? QStringLiteral("True") : QStringLiteral("False")},
            {QStringLiteral("ParReadNeg"), QString::number(settings.ParReadNeg())},
            {QStringLiteral("ParWriteNeg"), QString::number(settings.ParWriteNeg())}};
    return {};
}

bool Carriable(const QString& value)
{
    for (const QChar c : value)
        if (c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return false;
    return true;
}

} // namespace

PortAliasScript Build(const clsCommuncationSettings& settings, bool includeAdvanced)
{
    const QString port = settings.TransmitPort();
    const int32_t kind = CommOptions::KindOfPort(port);
    QList<Setting> kept = KindLines(settings, kind);
    if (includeAdvanced)
        for (const CommOption* option : CommOptions::RowsFor(kind))
            kept.append({QString::fromLatin1(option->key), CommOptions::ValueText(*option, settings)});

    PortAliasScript script;
    for (const auto& [key, value] : kept + QList<Setting>{{QStringLiteral("TransmitPort"), port}})
        if (!Carriable(value)) {
            script.refusal = QStringLiteral("The alias cannot be created: the setting %1 holds one of the "
                                            "characters ' < > or a line break, which a port alias script cannot "
                                            "carry.")
                                 .arg(key);
            return script;
        }
    for (const auto& [key, value] : kept)
        script.lines += QStringLiteral("<CONFIGSET '%1' '%2' 1>\r\n").arg(key, value);
    script.lines += QStringLiteral("<CONFIGSET 'TransmitPort' '%1'>\r\n").arg(port);
    return script;
}

} // namespace PortAliasScripts
