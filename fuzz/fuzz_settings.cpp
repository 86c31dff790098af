// Feeds settings files to the start-up's settings reader and to the settings
// objects that read their branches.
#include "FuzzSupport.h"
#include "app/Startup.h"
#include "core/ErrorReporter.h"
#include "core/SettingsFile.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "emulator/clsEmulatorSettings.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qvtest::IsolateUserFolders();
    fuzz::StartApplication(argc, argv);
    // A file that does not parse is kept: the user answers that it is not to be deleted.
    platform::SetMessageBoxHandler([](const platform::MessageRequest&) { return int(platform::vbNo); });
    ErrorReporter::SetPrompt([](const QString&) { return ErrorReporter::ChoiceResume; });
    QDir().mkpath(mdlGeneral::GetConfigurationFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = mdlGeneral::SettingsFilePath();
    {
        QFile file(path);
        fuzz::Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fuzz::Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    CreateGlobals();
    bool created = true;
    if (mdlGeneral::LoadSettings(created, true)) {
        fuzz::Require(!created);
        // A usable Quorvel document has every branch the settings objects read.
        const pugi::xml_node root = Globals()->objXMLSettings->child("Quorvel");
        if (root) {
            for (const char* branch : {"quorvelfilelist", "customvkqs", "commsettings", "emulatorsettings",
                                       "generalsettings", "recentfiles", "quickcommandlist", "packmansettings"})
                fuzz::Require(bool(root.child(branch)));
            clsSettings general;
            Startup::BindSettings(general, QStringLiteral("/Quorvel/generalsettings"));
            clsEmulatorSettings emulator;
            Startup::BindSettings(emulator, QStringLiteral("/Quorvel/emulatorsettings"));
        }
    }
    ReleaseGlobals();
    return 0;
}
