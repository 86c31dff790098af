#include "accessory/AccessoryResults.h"
#include "accessory/AccessoryWindow.h"
#include "accessory/PragmaLines.h"
#include "accessory/UtilityBar.h"
#include "accessory/clsPragmaData.h"
#include "accessory/clsREOManager.h"
#include "accessory/clsREOPortAliasObject.h"
#include "accessory/clsREOUtilibarObject.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kVerbCount = 13;

QString WordOf(const std::array<const char*, kVerbCount>& words, int32_t index)
{
    return index < 0 || index >= kVerbCount ? QString() : QString::fromLatin1(words[std::size_t(index)]);
}

// The caption a button has until its script's name is known.
const QString kUnnamedCaption = QStringLiteral("[Error processing name]");

} // namespace

double clsREOObject::Order() const
{
    // Read as pragma bytes, the text "7" would be the character code 55.
    if (m_editForm)
        if (const std::optional<double> written = PragmaLines::TextOrder(m_editForm->Text()))
            return *written;
    return m_pragmaData ? m_pragmaData->GetPragmaDataLogical(clsPragmaData::Order, true).toDouble() : 0;
}

int32_t clsREOObject::EditWithUI()
{
    const int32_t result = m_manager->ShowButtonSetup(*m_editForm);
    if (result != 0)
        return result;
    m_editForm->RefreshPragma(true);
    // A script no window shows has nobody to save it: the new name and icon go to its file now.
    if (!m_editForm->Visible() && m_editForm->Changed() && m_manager->SaveScript(*m_editForm) != 0)
        return AccessoryResult::WindowsError;
    return 0;
}

clsREOUtilibarObject::~clsREOUtilibarObject() { QObject::disconnect(m_listening); }

QString clsREOUtilibarObject::GetVerb(int32_t index) const
{
    static constexpr std::array<const char*, kVerbCount> kWords{
        "Utilibar",
        "Utilibar button",
        "Utilibar buttons",
        "Button",
        "utilibar",
        "utilibar button",
        "utilibar buttons",
        "button",
        "Utilibar",
        "Utilibar Button",
        "Utilibar Buttons",
        "Button",
        "You can right click on a button on the utilibar and select 'Edit the Script of This Button' to open a new "
        "edit window which is linked to it."};
    return WordOf(kWords, index);
}

int16_t clsREOUtilibarObject::ButtonIndex() const { return m_bar->IndexOfKey(EditForm()->GUID()); }

void clsREOUtilibarObject::Create() { m_bar->AddButton(EditForm()->GUID(), kUnnamedCaption); }

void clsREOUtilibarObject::DELETE()
{
    if (const int16_t index = ButtonIndex(); index > 0)
        m_bar->RemoveButton(index);
}

void clsREOUtilibarObject::BeforeMirgrate() { m_migratingIndex = ButtonIndex(); }

void clsREOUtilibarObject::AfterMirgrate()
{
    if (m_migratingIndex > 0)
        m_bar->SetButtonKey(m_migratingIndex, EditForm()->GUID());
}

void clsREOUtilibarObject::SetPragmaData(clsPragmaData* data)
{
    QObject::disconnect(m_listening);
    clsREOObject::SetPragmaData(data);
    if (data)
        m_listening = QObject::connect(data, &clsPragmaData::DataChange, data, [this](int32_t key, QVariant& value) {
            objPragmaDataObject_DataChange(key, value);
        });
}

void clsREOUtilibarObject::objPragmaDataObject_DataChange(int32_t key, const QVariant& value)
{
    // Announcements before the button exists (or after it went) have nothing to change.
    const int16_t index = m_bar && EditForm() ? ButtonIndex() : int16_t(0);
    if (index <= 0)
        return;
    switch (key) {
    case clsPragmaData::Icon:
        m_bar->SetButtonPicture(index, value);
        // A button with a picture and no name of its own shows no caption. The
        // caption a picture leaves behind stays until the next name comes.
        if (PragmaData()->IsPopulated(clsPragmaData::Icon) && !PragmaData()->IsPopulated(clsPragmaData::Name))
            m_bar->SetButtonCaption(index, QString());
        m_bar->Resize();
        break;
    case clsPragmaData::Name: {
        QString caption;
        if (PragmaData()->IsPopulated(clsPragmaData::Name))
            caption = value.toString();
        else if (!PragmaData()->IsPopulated(clsPragmaData::Icon))
            caption = EditForm()->FileNamePart();
        m_bar->SetButtonCaption(index, caption);
        m_bar->Resize();
        break;
    }
    case clsPragmaData::Order:
        m_bar->SetButtonOrder(index, int32_t(std::clamp(Order(), -2147483648.0, 2147483647.0)));
        m_bar->Rearrange();
        break;
    default:
        break;
    }
}

QString clsREOPortAliasObject::GetVerb(int32_t index) const
{
    static constexpr std::array<const char*, kVerbCount> kWords{
        "Port Alias",
        "Port alias",
        "Port aliases",
        "Alias",
        "alias",
        "port alias",
        "port aliases",
        "alias",
        "Alias",
        "Port Alias",
        "Port Aliases",
        "Alias",
        "You go to the Tools menu, click on the Ports tab, select the alias you would like to edit and then click the "
        "'Edit Alias Script (Advanced)' button to open a new edit window which is linked to it."};
    return WordOf(kWords, index);
}

void clsREOPortAliasObject::SetPragmaData(clsPragmaData* data)
{
    clsREOObject::SetPragmaData(data);
    if (!data)
        return;
    data->SetLocked(clsPragmaData::Silent, false);
    data->SetPragmaData(clsPragmaData::Silent, QByteArray("\x00\xFF", 2));
    data->SetLocked(clsPragmaData::Silent, true);
}
