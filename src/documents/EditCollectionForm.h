#pragma once
// What the collection document reads from and fills into its editor window.

#include "platform/CodePage1252.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class clsStoredFilesByt;

class EditCollectionForm {
public:
    virtual ~EditCollectionForm() = default;

    // The loop count as typed.
    virtual QString txtLoop() const = 0;
    virtual void SetTxtLoop(const QString& text) = 0;
    // The loop check box: 0 unticked, 1 ticked, 2 greyed; any other value
    // raises RaisedError 380 "Invalid property value".
    virtual int16_t chkLoop() const = 0;
    virtual void SetChkLoop(int16_t value) = 0;
    // The script text.
    virtual QString txtEdit() const = 0;
    virtual void SetTxtEdit(const QString& text) = 0;
    // The script text as the file keeps it, in code-page bytes; a form that
    // keeps bytes itself takes them as they are.
    virtual void SetScriptBytes(QByteArray bytes) { SetTxtEdit(platform::FromCp1252(bytes)); }
    virtual QString DisplayName() const = 0;
    virtual void SetDisplayName(const QString& name) = 0;
    virtual QString Filename() const = 0;
    virtual void SetFilename(const QString& name) = 0;
    virtual QString strInterOpID() const = 0;
    virtual void SetStrInterOpID(const QString& id) = 0;
    // The window's resources.
    virtual std::shared_ptr<clsStoredFilesByt> StoredFilesByt() const = 0;
    virtual void SetChanged(bool changed) = 0;
    virtual void SetCaption(const QString& caption) = 0;
};
