#pragma once
// An editor window as the file operations drive it, and the windows they open
// documents into.

#include "FakeCollectionForm.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsQuorvelCollection.h"

#include <memory>
#include <vector>

class FakeSaveLoadForm final : public FakeCollectionFormOf<SaveLoadForm> {
public:
    FakeSaveLoadForm()
    {
        changed = false;
        files->SetCollectionKey(QStringLiteral("doc"));
        collection.SetForm(this);
    }

    QString exportName;
    bool forceSaveAs = false;
    SaveLoadRegistration saveFormat, importFormat, exportFormat;
    clsQuorvelCollection collection;
    bool reo = false;
    // Whether splitting from the accessory works, and how often it was asked for.
    bool splitWorks = true;
    int splits = 0;
    int undoResets = 0;
    int32_t addResult = 0;
    int32_t selStart = -1, selLength = -1;

    QString ExportName() const override { return exportName; }
    void SetExportName(const QString& name) override { exportName = name; }
    bool Changed() const override { return changed; }
    bool ForceSaveAs() const override { return forceSaveAs; }
    void SetForceSaveAs(bool value) override { forceSaveAs = value; }
    SaveLoadRegistration objSaveFormat() const override { return saveFormat; }
    void SetObjSaveFormat(SaveLoadRegistration r) override { saveFormat = std::move(r); }
    SaveLoadRegistration objImportFormat() const override { return importFormat; }
    void SetObjImportFormat(SaveLoadRegistration r) override { importFormat = std::move(r); }
    SaveLoadRegistration objExportFormat() const override { return exportFormat; }
    void SetObjExportFormat(SaveLoadRegistration r) override { exportFormat = std::move(r); }
    clsQuorvelCollection& objCollection() override { return collection; }
    // Files the record under a fresh key unless addResult says otherwise.
    int32_t EasyAddResourceBySingleStoredFile(const std::shared_ptr<clsSingleStoredFileByt>& record, bool) override
    {
        if (addResult != 0)
            return addResult;
        QString collectionKey, personalKey;
        files->CreateStoredFile(collectionKey, personalKey);
        files->SetWorkingObject(record);
        files->FileComplete();
        return 0;
    }
    bool IsREOObject() const override { return reo; }
    QString AccessoryVerb(int32_t index) const override { return QStringLiteral("V%1").arg(index); }
    bool SplitFromAccessory() override
    {
        ++splits;
        if (splitWorks)
            reo = false;
        return splitWorks;
    }
    void FileSaved() override { changed = false; }
    void ResetUndo() override { ++undoResets; }
    void UpdateTitlebar() override {}
    void SetFocus() override {}
    void SetSelection(int32_t start, int32_t length) override
    {
        selStart = start;
        selLength = length;
    }
};

class FakeWindows final : public SaveLoadWindows {
public:
    SaveLoadForm* NewForm() override
    {
        made.push_back(std::make_unique<FakeSaveLoadForm>());
        return made.back().get();
    }
    void DiscardForm(SaveLoadForm* form) override
    {
        ++discarded;
        std::erase_if(made, [form](const auto& f) { return f.get() == form; });
    }
    void KeepForm(SaveLoadForm* form) override
    {
        if (!open.contains(form))
            open.append(form);
    }
    QList<SaveLoadForm*> Forms() const override { return open; }

    FakeSaveLoadForm* Open(qsizetype i) const { return static_cast<FakeSaveLoadForm*>(open.value(i)); }

    std::vector<std::unique_ptr<FakeSaveLoadForm>> made;
    QList<SaveLoadForm*> open;
    int discarded = 0;
};
