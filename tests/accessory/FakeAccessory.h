#pragma once
// Accessory windows, their maker and a utility bar without a screen: a window
// holds its file's text as its script and reads its pragma blocks with a real
// interpreter.

#include "accessory/AccessoryWindow.h"
#include "accessory/UtilityBar.h"
#include "accessory/clsPragmaData.h"
#include "accessory/clsREOObject.h"
#include "editor/EditScriptForm.h"
#include "script/clsScriptProcessor.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <memory>
#include <vector>

class FakeAccessoryWindow final : public AccessoryWindow, public EditScriptForm {
public:
    FakeAccessoryWindow()
        : m_guid(QUuid::createUuid().toString()),
          m_pragma([](const QByteArray& bytes) { return bytes.startsWith("BM") ? QVariant(bytes) : QVariant(); })
    {
        QObject::connect(&m_pragma, &clsPragmaData::GrantDefaultLogical, [this](int32_t key, QVariant& value) {
            if (key == clsPragmaData::Name)
                value = FileNamePart();
        });
    }

    QString GUID() const override { return m_guid; }
    QString Filename() const override { return filename; }
    void SetFilename(const QString& name) override { filename = name; }
    QString FileNamePart() const override { return QFileInfo(filename).completeBaseName(); }
    struct Naming final : DocumentNaming {
        QString filename;
        bool changed = false;
    };
    std::unique_ptr<DocumentNaming> KeepNaming() const override
    {
        auto naming = std::make_unique<Naming>();
        naming->filename = filename;
        naming->changed = changed;
        return naming;
    }
    void RestoreNaming(const DocumentNaming& naming) override
    {
        filename = static_cast<const Naming&>(naming).filename;
        changed = static_cast<const Naming&>(naming).changed;
    }
    void SetText(const QString& script) override { text = script; }
    bool Changed() const override { return changed; }
    bool Visible() const override { return visible; }
    clsPragmaData& PragmaObject() override { return m_pragma; }
    std::shared_ptr<clsREOObject> REO_Object() const override { return m_object; }
    void SetREO_Object(std::shared_ptr<clsREOObject> object) override { m_object = std::move(object); }
    void RefreshPragma(bool) override
    {
        if (!m_object)
            return;
        clsScriptProcessor processor;
        lastRefresh = processor.FormIn(*this, nullptr, clsScriptProcessor::RunPragmaRefresh, false);
    }
    void Activate() override { activated = true; }
    void Unload() override { unloaded = true; }

    bool chkLoop() const override { return false; }
    QString txtLoop() const override { return {}; }
    int32_t SelStart() const override { return 0; }
    QString SelText() const override { return {}; }
    QString Text() const override { return text; }
    bool RunSilent() const override { return false; }
    std::shared_ptr<clsStoredFilesByt> StoredFiles() const override { return nullptr; }
    clsPragmaData* PragmaObject() const override { return const_cast<clsPragmaData*>(&m_pragma); }

    QString filename;
    QString text;
    bool changed = false;
    bool visible = false;
    bool activated = false;
    bool unloaded = false;
    int32_t lastRefresh = -1;

private:
    QString m_guid;
    clsPragmaData m_pragma;
    std::shared_ptr<clsREOObject> m_object;
};

class FakeAccessoryWindows final : public AccessoryWindows {
public:
    AccessoryWindow* NewWindow() override { return Made(); }
    // A file whose text begins "BAD" is one no reader knows.
    int32_t OpenDirect(const QString& fileName, AccessoryWindow*& window, QString& errorText) override
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            errorText = QStringLiteral(" The file could not be read");
            return 5;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("BAD")) {
            errorText = QStringLiteral(" No file reader in this application knew how to decode this file");
            return 3;
        }
        FakeAccessoryWindow* made = Made();
        made->filename = fileName;
        made->text = QString::fromLatin1(bytes);
        window = made;
        return 0;
    }
    int32_t SaveCollection(AccessoryWindow& window) override
    {
        auto& fake = static_cast<FakeAccessoryWindow&>(window);
        QFile file(fake.filename);
        if (!file.open(QIODevice::WriteOnly) || file.write(fake.text.toLatin1()) < 0)
            return 1;
        fake.changed = false;
        return 0;
    }
    void TakeBack(AccessoryWindow&) override {}
    // The windows that are still loaded.
    qsizetype LoadedCount() const
    {
        qsizetype count = 0;
        for (const auto& window : windows)
            count += window->unloaded ? 0 : 1;
        return count;
    }

    std::vector<std::unique_ptr<FakeAccessoryWindow>> windows;

private:
    FakeAccessoryWindow* Made()
    {
        windows.push_back(std::make_unique<FakeAccessoryWindow>());
        return windows.back().get();
    }
};

class FakeUtilityBar final : public UtilityBar {
public:
    struct Button {
        QString key;
        QString caption;
        QVariant picture;
        int32_t order = 0;
    };

    int16_t IndexOfKey(const QString& key) const override
    {
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i].key == key)
                return int16_t(i + 1);
        return 0;
    }
    void AddButton(const QString& key, const QString& caption) override { buttons.append({key, caption, {}, 0}); }
    void RemoveButton(int16_t index) override { buttons.removeAt(index - 1); }
    void SetButtonPicture(int16_t index, const QVariant& picture) override { buttons[index - 1].picture = picture; }
    QString ButtonKey(int16_t index) const override { return buttons[index - 1].key; }
    void SetButtonKey(int16_t index, const QString& key) override { buttons[index - 1].key = key; }
    QString ButtonCaption(int16_t index) const override { return buttons[index - 1].caption; }
    void SetButtonCaption(int16_t index, const QString& caption) override { buttons[index - 1].caption = caption; }
    void SetButtonOrder(int16_t index, int32_t order) override { buttons[index - 1].order = order; }
    void Rearrange() override
    {
        ++rearranged;
        std::stable_sort(buttons.begin(), buttons.end(),
                         [](const Button& a, const Button& b) { return a.order < b.order; });
    }
    int16_t ButtonCount() const override { return int16_t(buttons.size()); }
    void Resize() override { ++resized; }

    QStringList Captions() const
    {
        QStringList captions;
        for (const Button& button : buttons)
            captions << button.caption;
        return captions;
    }

    QList<Button> buttons;
    int rearranged = 0;
    int resized = 0;
};
