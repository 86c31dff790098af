#include "OptionsFixture.h"

#include "app/Startup.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "emulator/clsEmulatorSettings.h"

#include <QTabWidget>

void OptionsFixture::SetUp()
{
    ConnectionFixture::SetUp();
    clsGlobalObjects& globals = *Globals();
    globals.objSettings = std::make_shared<clsSettings>();
    Startup::BindSettings(*globals.objSettings, QStringLiteral("/Quorvel/generalsettings"));
    globals.objEMUsettings = std::make_shared<clsEmulatorSettings>();
    Startup::BindSettings(*globals.objEMUsettings, QStringLiteral("/Quorvel/emulatorsettings"));
}

void OptionsFixture::TearDown()
{
    window.reset();
    ConnectionFixture::TearDown();
}

frmOptions& OptionsFixture::Open(frmOptions::Tab tab)
{
    if (!window)
        window = std::make_unique<frmOptions>(*Globals(), *connection, mainWindow, nullptr);
    window->SSTab1->setCurrentIndex(tab);
    window->show();
    // The offscreen platform activates windows unreliably; the fill is what activation runs.
    window->ActivationFill();
    return *window;
}
