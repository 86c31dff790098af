#include "editor/ButtonSetupScript.h"

#include "accessory/clsPragmaData.h"
#include "documents/DocumentResources.h"
#include "documents/clsSingleStoredFileByt.h"
#include "documents/clsStoredFilesByt.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

namespace {

const QString kNameWord = QStringLiteral("NAME");

} // namespace

ButtonSetupScript::ButtonSetupScript(const QString& script, const QString& defaultName, clsStoredFilesByt& files,
                                     const clsPragmaData& pictures)
    : m_script(script),
      m_defaultName(defaultName),
      m_files(files),
      m_pictures(pictures)
{
    Reread();
    m_initialResource = m_icon.strResourceName;
}

void ButtonSetupScript::Reread()
{
    m_name = PragmaLines::ReadTextLine(m_script, kNameWord, m_defaultName);
    m_icon = PragmaLines::ReadIconLine(m_script);
    m_picture = QVariant();
    if (!m_icon.bolFound || m_icon.bolTooComplex)
        return;
    if (!m_newIconFile.isEmpty() && m_icon.strResourceName == QFileInfo(m_newIconFile).fileName()) {
        m_picture = m_pictures.PictureFromRes(m_newIcon);
        return;
    }
    if (!m_files.SelectFirstOccuranceByName(m_icon.strResourceName) || !m_files.WorkingObject()) {
        m_icon.bolTooComplex = true;
        return;
    }
    m_picture = m_pictures.PictureFromRes(m_files.WorkingObject()->UncompressedData());
    m_icon.bolInvalid = m_picture.isNull();
}

void ButtonSetupScript::SetName(const QString& name)
{
    m_script = PragmaLines::WriteTextLine(m_script, m_name, name, kNameWord);
    Reread();
}

ButtonSetupScript::IconChoice ButtonSetupScript::ChooseIcon(const QString& fileName, QString& errorText)
{
    // No picture a button shows comes near this size.
    constexpr qint64 kLargestIcon = qint64(16) << 20;
    const std::optional<QByteArray> read = platform::ReadRegularFile(fileName, kLargestIcon, errorText);
    if (!read)
        return IconChoice::Unreadable;
    const QByteArray& bytes = *read;
    if (m_pictures.PictureFromRes(bytes).isNull())
        return IconChoice::NoPicture;
    m_newIcon = bytes;
    m_newIconFile = fileName;
    m_script = PragmaLines::WriteIconLine(m_script, m_icon, QFileInfo(fileName).fileName());
    Reread();
    return IconChoice::Chosen;
}

void ButtonSetupScript::ClearIcon()
{
    m_newIcon.clear();
    m_newIconFile.clear();
    m_script = PragmaLines::WriteIconLine(m_script, m_icon, QString());
    Reread();
}

bool ButtonSetupScript::StoreIcon(DocumentResources& resources)
{
    bool stored = true;
    if (!m_newIcon.isEmpty()) {
        QString name = QFileInfo(m_newIconFile).fileName();
        QString personalKey;
        const int32_t added = resources.EasyAddResourceByDataByt(m_newIcon, name, m_newIconFile, personalKey);
        stored = added == DocumentResources::ResAdded || added == DocumentResources::ResSameDataExists;
        // The name the stored file got, made unique or that of equal data.
        m_script = PragmaLines::WriteIconLine(m_script, PragmaLines::ReadIconLine(m_script), stored ? name : QString());
    }
    // The icon's old file goes only when nothing in the script still uses it.
    const QString old = m_initialResource;
    if (!old.isEmpty() && !PragmaLines::RefersToResource(m_script, old) && m_files.SelectFirstOccuranceByName(old) &&
        m_files.WorkingObject())
        m_files.DestroyPersonalKey(m_files.WorkingObject()->PersonalKey());
    return stored;
}
