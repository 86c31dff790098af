#include "StartupCommandLine.h"

StartupCommandLine StartupCommandLine::Parse(const QStringList& arguments)
{
    StartupCommandLine result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString token = arguments.at(i).toUpper();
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
    }
    return result;
}
