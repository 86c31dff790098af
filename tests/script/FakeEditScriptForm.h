#pragma once
// An editor window as a script run reads it, with every answer settable.

#include "documents/clsStoredFilesByt.h"
#include "editor/EditScriptForm.h"

class FakeEditScriptForm final : public EditScriptForm {
public:
    bool chkLoop() const override { return loop; }
    QString txtLoop() const override { return loopText; }
    int32_t SelStart() const override { return selStart; }
    QString SelText() const override { return selText; }
    QString Text() const override { return text; }
    bool RunSilent() const override { return runSilent; }
    std::shared_ptr<clsStoredFilesByt> StoredFiles() const override { return storedFiles; }
    clsPragmaData* PragmaObject() const override { return pragma; }

    bool loop = false;
    QString loopText;
    int32_t selStart = 0;
    QString selText;
    QString text;
    bool runSilent = false;
    std::shared_ptr<clsStoredFilesByt> storedFiles;
    clsPragmaData* pragma = nullptr;
};
