#include "support/CoreFixture.h"

#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFile>

void CoreFixture::SetUp()
{
    QDir folder(mdlGeneral::GetConfigurationFolder());
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    CreateGlobals();
    m_previousHandler = platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
        asked.append(request);
        return answers.isEmpty() ? int(platform::vbOK) : answers.takeFirst();
    });
    ErrorReporter::SetPrompt([this](const QString& record) {
        shownRecords.append(record);
        return errorChoice;
    });
}

void CoreFixture::TearDown()
{
    ErrorReporter::SetPrompt({});
    platform::SetMessageBoxHandler(m_previousHandler);
    ReleaseGlobals();
}

QString CoreFixture::ConfigurationFile(const QString& name) { return mdlGeneral::GetConfigurationFolder() + name; }

QString CoreFixture::SettingsFileText()
{
    QFile file(mdlGeneral::SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
