#include "SettingsBranch.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace qvtest {
namespace {
clsSettingsSaverLoader Saver(std::shared_ptr<pugi::xml_document> document, const QString& xpath)
{
    clsSettingsSaverLoader saver;
    saver.SettingsObject(std::move(document));
    saver.setSettingsXPath(xpath);
    return saver;
}

template <typename Form> bool TextAs(const SettingField& field, QString& text)
{
    const auto* setting = dynamic_cast<const SettingValue<Form>*>(&field);
    if (setting)
        text = Form::ToText((*setting)());
    return setting != nullptr;
}
} // namespace

SettingsBranch::SettingsBranch(const char* branchName)
    : m_xpath(QStringLiteral("/Quorvel/") + QString::fromLatin1(branchName)),
      m_document(std::make_shared<pugi::xml_document>())
{
    m_document->append_child("Quorvel").append_child(branchName);
}

void SettingsBranch::Bind(SettingsNode& settings) const
{
    settings.SettingsObject(m_document);
    settings.setSettingsXPath(m_xpath);
    settings.setSettingsFileName(FileName());
}

void SettingsBranch::Put(const QString& key, const QString& text) const
{
    Saver(m_document, m_xpath).SS(key, text, true);
}

QString SettingsBranch::TextInFile(const QString& key) const
{
    auto onDisk = std::make_shared<pugi::xml_document>();
    onDisk->load_file(QFile::encodeName(FileName()).constData());
    return Saver(onDisk, m_xpath).GS(key);
}

QString SettingsBranch::FileName() const { return m_folder.filePath(QStringLiteral("QuorvelConfiguration.xml")); }

QString ValueText(const SettingField& field)
{
    using namespace SettingForms;
    QString text;
    const bool known = TextAs<Boolean>(field, text) || TextAs<Flag>(field, text) || TextAs<Integer>(field, text) ||
                       TextAs<Long>(field, text) || TextAs<LongFlag>(field, text) || TextAs<Byte>(field, text) ||
                       TextAs<Single>(field, text) || TextAs<Text>(field, text);
    EXPECT_TRUE(known) << "a setting of an unknown kind: " << field.Key().toStdString();
    return text;
}

const SettingField& FieldByKey(const SettingsNode& settings, const QString& key)
{
    const auto& fields = settings.Fields();
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const SettingField* field) { return field->Key() == key; });
    if (found == fields.end())
        throw std::invalid_argument("no setting with the key " + key.toStdString());
    return **found;
}

} // namespace qvtest
