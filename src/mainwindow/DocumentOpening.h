#pragma once
// How the main window opens a document file: into a hidden window of its own
// for a run from the command line, or into a shown window for the user.

#include <QString>

class frmEdit;

class DocumentOpening {
public:
    virtual ~DocumentOpening() = default;

    // A new window holding the file, never shown and outside the window
    // collection; the caller owns it. Null, with the reason in errorText, when
    // the file could not be read.
    virtual frmEdit* OpenDirectToForm(const QString& strFileName, QString& errorText) = 0;
    // Opens the file into a shown window of the collection; the user is told
    // why when it cannot be opened.
    virtual bool OpenByFilename(const QString& strFileName) = 0;
};
