#include "StartupCommandLine.h"

StartupCommandLine StartupCommandLine::Parse(const QStringList& arguments)
{
    StartupCommandLine result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString token = argument.toUpper();
        const bool hasValue = i + 1 < arguments.size();
        if (token == QLatin1String("-EXE"))
            result.Execute = true;
        else if (token == QLatin1String("-WORKSPACE"))
            result.Workspace = true;
        else if (token == QLatin1String("-DEBUG"))
            result.Debug = true;
        else if (token == QLatin1String("-FILE") && hasValue)
            result.FileValue = arguments.at(++i);
        else if (token == QLatin1String("-PARMS") && hasValue)
            result.ParmsValue = arguments.at(++i);
        else if (token == QLatin1String("-FILE") || token == QLatin1String("-PARMS"))
            result.Ignored.append(QStringLiteral("The switch %1 needs a value after it; it is ignored.").arg(argument));
        else if (argument.startsWith(QLatin1Char('-')))
            result.Ignored.append(QStringLiteral("The switch %1 is not known; it is ignored.").arg(argument));
        else if (result.FileValue.isEmpty())
            result.FileValue = argument;
        else
            result.Ignored.append(
                QStringLiteral("Only one file opens from the command line; %1 is ignored.").arg(argument));
    }
    return result;
}
