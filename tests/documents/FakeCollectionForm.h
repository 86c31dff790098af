#pragma once
// An editor window as far as the collection document reads and fills it.

#include "core/RaisedError.h"
#include "documents/EditCollectionForm.h"
#include "documents/clsStoredFilesByt.h"

#include <memory>

// Base is EditCollectionForm or an interface that extends it.
template <typename Base> class FakeCollectionFormOf : public Base {
public:
    QString loopText = QStringLiteral("1");
    int16_t loopBox = 0;
    QString script;
    QString displayName = QStringLiteral("Untitled1");
    QString fileName;
    QString interOpId;
    std::shared_ptr<clsStoredFilesByt> files = std::make_shared<clsStoredFilesByt>();
    bool changed = true;
    QString caption;

    QString txtLoop() const override { return loopText; }
    void SetTxtLoop(const QString& text) override { loopText = text; }
    int16_t chkLoop() const override { return loopBox; }
    void SetChkLoop(int16_t value) override
    {
        if (value < 0 || value > 2)
            throw RaisedError(380, QStringLiteral("CheckBox"), QStringLiteral("Invalid property value"));
        loopBox = value;
    }
    QString txtEdit() const override { return script; }
    void SetTxtEdit(const QString& text) override { script = text; }
    QString DisplayName() const override { return displayName; }
    void SetDisplayName(const QString& name) override { displayName = name; }
    QString Filename() const override { return fileName; }
    void SetFilename(const QString& name) override { fileName = name; }
    QString strInterOpID() const override { return interOpId; }
    void SetStrInterOpID(const QString& id) override { interOpId = id; }
    std::shared_ptr<clsStoredFilesByt> StoredFilesByt() const override { return files; }
    void SetChanged(bool value) override { changed = value; }
    void SetCaption(const QString& text) override { caption = text; }
};

using FakeCollectionForm = FakeCollectionFormOf<EditCollectionForm>;
