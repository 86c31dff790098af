#pragma once
// What a script run reads from the editor window whose script it runs.

#include "platform/CodePage1252.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class clsPragmaData;
class clsStoredFilesByt;

class EditScriptForm {
public:
    virtual ~EditScriptForm() = default;

    // The loop box: whether it is ticked, and the number of passes as typed.
    virtual bool chkLoop() const = 0;
    virtual QString txtLoop() const = 0;
    // The script editor's selection and whole text.
    virtual int32_t SelStart() const = 0;
    virtual QString SelText() const = 0;
    virtual QString Text() const = 0;
    // The whole text in the code-page bytes a run reads.
    virtual QByteArray ScriptBytes() const { return platform::ToCp1252(Text()); }
    // The window's runs show no progress window.
    virtual bool RunSilent() const = 0;
    // The document's stored files, which keep the script's STATIC variables.
    virtual std::shared_ptr<clsStoredFilesByt> StoredFiles() const = 0;
    // The settings of an accessory script, which a pragma refresh fills; none
    // for a window that keeps none.
    virtual clsPragmaData* PragmaObject() const { return nullptr; }
};
