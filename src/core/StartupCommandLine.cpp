#include "StartupCommandLine.h"

namespace {
QString OnlyOneFile(const QString& notOpened)
{
    return QStringLiteral("Only one file opens from the command line; %1 is ignored.").arg(notOpened);
}
} // namespace

StartupCommandLine StartupCommandLine::Parse(const QStringList& arguments)
{
    StartupCommandLine result;
    bool fileSwitchGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const QString token = argument.toUpper();
        const bool hasValue = i + 1 < arguments.size();
        fileSwitchGiven = fileSwitchGiven || token == QLatin1String("-FILE");
        if (token == QLatin1String("-EXE")) {
            result.Execute = true;
        } else if (token == QLatin1String("-WORKSPACE")) {
            result.Workspace = true;
        } else if (token == QLatin1String("-DEBUG")) {
            result.Debug = true;
        } else if (token == QLatin1String("-FILE") && hasValue) {
            // The file after -FILE is the one that opens, whatever was named before it.
            const QString& file = arguments.at(++i);
            if (file.isEmpty()) {
                result.Ignored.append(QStringLiteral("The switch %1 names no file; it is ignored.").arg(argument));
            } else {
                if (!result.FileValue.isEmpty() && result.FileValue != file)
                    result.Ignored.append(OnlyOneFile(result.FileValue));
                result.FileValue = file;
            }
        } else if (token == QLatin1String("-PARMS") && hasValue) {
            result.ParmsValue = arguments.at(++i);
        } else if (token == QLatin1String("-FILE") || token == QLatin1String("-PARMS")) {
            result.Ignored.append(QStringLiteral("The switch %1 needs a value after it; it is ignored.").arg(argument));
        } else if (argument.startsWith(QLatin1Char('-'))) {
            result.Ignored.append(QStringLiteral("The switch %1 is not known; it is ignored.").arg(argument));
        } else if (result.FileValue.isEmpty()) {
            result.FileValue = argument;
        } else if (!argument.isEmpty() && argument != result.FileValue) {
            result.Ignored.append(OnlyOneFile(argument));
        }
    }
    if (result.Execute && result.FileValue.isEmpty())
        result.RunRefusal = fileSwitchGiven
                                ? QStringLiteral("-FILE names no file, so -EXE has nothing to run.")
                                : QStringLiteral("-EXE runs the file named after -FILE, and the command line names "
                                                 "none.");
    return result;
}
