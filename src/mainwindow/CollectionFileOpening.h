#pragma once
// Opens collection and plain script files with the collection document alone,
// until the save/load manager with its format processors opens documents.

#include "mainwindow/DocumentOpening.h"

class frmMain;

class CollectionFileOpening final : public DocumentOpening {
public:
    explicit CollectionFileOpening(frmMain& main) : m_main(main) {}

    frmEdit* OpenDirectToForm(const QString& strFileName, QString& errorText) override;
    bool OpenByFilename(const QString& strFileName) override;

private:
    frmMain& m_main;
};
