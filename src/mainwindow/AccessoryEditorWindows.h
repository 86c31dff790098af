#pragma once
// The hidden editor windows that hold the main window's accessory scripts:
// opened and saved through the save/load manager, kept out of the document
// area until the user shows one.

#include "accessory/AccessoryWindow.h"

class QWidget;
class cMDITabs;
class DocumentWindows;

class AccessoryEditorWindows final : public AccessoryWindows {
public:
    // The windows are hidden children of owner until the document area takes one.
    AccessoryEditorWindows(QWidget& owner, cMDITabs* tabs, DocumentWindows& documents);

    AccessoryWindow* NewWindow() override;
    int32_t OpenDirect(const QString& fileName, AccessoryWindow*& window, QString& errorText) override;
    int32_t SaveCollection(AccessoryWindow& window) override;
    void TakeBack(AccessoryWindow& window) override;

private:
    QWidget& m_owner;
    cMDITabs* m_tabs;
    DocumentWindows& m_documents;
};
