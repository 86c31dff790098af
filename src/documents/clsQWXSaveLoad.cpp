#include "clsQWXSaveLoad.h"

#include "DocumentBounds.h"
#include "core/RaisedError.h"
#include "documents/SaveLoadForm.h"
#include "documents/WorkspaceArea.h"
#include "documents/XmlDocumentFile.h"
#include "documents/clsQuorvelCollection.h"
#include "documents/clsSaveLoadManager.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <array>

namespace {

using XmlDocumentFile::AppendText;
using XmlDocumentFile::Text;

constexpr std::array<const char*, 4> kPlacementNames = {"WindowTop", "WindowLeft", "WindowWidth", "WindowHeight"};

void AppendFormat(pugi::xml_node window, const char* name, const SaveLoadRegistration& registration)
{
    if (registration)
        AppendText(window, name, registration->strFormatID);
}

void AppendWindow(pugi::xml_node windows, SaveLoadForm& form, const WorkspaceArea& area)
{
    // A document that cannot be made would be restored empty.
    const QByteArray data = form.objCollection().GetCompleteQVCDataString(false);
    if (data.isEmpty())
        throw RaisedError(RuntimeError::InternalError, QStringLiteral("clsQWXSaveLoad"),
                          QStringLiteral("The document of %1 could not be compressed").arg(form.DisplayName()));
    pugi::xml_node window = windows.append_child("WindowData");
    AppendText(window, "DisplayName", form.DisplayName());
    if (area.ActiveForm() == &form)
        window.append_child("ActiveForm");
    XmlDocumentFile::SetBase64(window.append_child("QVCDataArray"), data);
    AppendText(window, "FileName", form.Filename());
    if (form.Changed())
        window.append_child("Changed");
    AppendFormat(window, "ExportFormat", form.objExportFormat());
    AppendFormat(window, "SaveFormat", form.objSaveFormat());
    AppendFormat(window, "ImportFormat", form.objImportFormat());
    const int32_t state = area.FormWindowState(form);
    AppendText(window, "WindowState", QString::number(state));
    AppendText(window, "TabInterfaceIndex", QString::number(area.TabIndex(form)));
    if (state == WorkspaceArea::StateMaximized)
        return;
    const WorkspaceArea::Placement placement = area.FormPlacement(form);
    const std::array values = {placement.top, placement.left, placement.width, placement.height};
    for (size_t i = 0; i < values.size(); ++i)
        AppendText(window, kPlacementNames[i], QString::number(values[i].value_or(0)));
}

// Rebuilds the windows of a workspace document.
class WorkspaceReader {
public:
    WorkspaceReader(WorkspaceArea& area, SaveLoadWindows& windows, clsSaveLoadManager* manager)
        : m_area(area),
          m_windows(windows),
          m_manager(manager)
    {
    }

    // Reads every window; a failure raised on the way keeps the windows made so far.
    void Read(const pugi::xml_node& windows)
    {
        try {
            for (const pugi::xml_node window : windows.children("WindowData"))
                if (window.child("QVCDataArray"))
                    ReadWindow(window);
        } catch (...) {
            KeepRest();
            throw;
        }
        int32_t highest = 0;
        for (const Restored& restored : m_pending)
            highest = std::max(highest, restored.tabIndex);
        for (int32_t index = 1; index <= highest && !m_pending.isEmpty(); ++index) {
            const auto next = std::ranges::find(m_pending, index, &Restored::tabIndex);
            if (next != m_pending.end())
                Keep(next);
        }
        // Windows outside the tab sequence stay reachable behind the ordered ones.
        KeepRest();
        Arrange();
    }

private:
    struct Restored {
        SaveLoadForm* form;
        int32_t tabIndex = 0;
        std::optional<int32_t> state;
        WorkspaceArea::Placement placement;
    };

    void ReadWindow(const pugi::xml_node& window)
    {
        const QString displayName = Text(window.child("DisplayName"));
        // Listed at once, so that a failure further on still keeps the window.
        m_pending.append(Restored{m_windows.NewForm(), 0, std::nullopt, {}});
        Restored& restored = m_pending.last();
        SaveLoadForm& form = *restored.form;
        if (!LoadDocument(form, window.child("QVCDataArray")))
            platform::MsgBox(QStringLiteral("Quorvel failed to load the data string for edit window named '%1' "
                                            "because the data was not intact. This window will not be fully loaded.")
                                 .arg(displayName));
        if (const pugi::xml_node state = window.child("WindowState")) {
            const int32_t value = XmlDocumentFile::LongValue(Text(state));
            if (value == WorkspaceArea::StateMaximized)
                m_maximize = &form;
            else
                restored.state = value;
        }
        if (window.child("ActiveForm"))
            m_activate = &form;
        if (restored.state.value_or(WorkspaceArea::StateNormal) == WorkspaceArea::StateNormal) {
            std::array<std::optional<double>*, 4> targets = {&restored.placement.top, &restored.placement.left,
                                                             &restored.placement.width, &restored.placement.height};
            for (size_t i = 0; i < targets.size(); ++i)
                if (const pugi::xml_node value = window.child(kPlacementNames[i]))
                    *targets[i] = XmlDocumentFile::DoubleValue(Text(value));
        }
        if (const pugi::xml_node fileName = window.child("FileName"))
            form.SetFilename(Text(fileName));
        if (const pugi::xml_node exportName = window.child("ExportName"))
            form.SetExportName(Text(exportName));
        if (!displayName.isEmpty())
            form.SetDisplayName(displayName);
        const pugi::xml_node tabIndex = window.child("TabInterfaceIndex");
        if (tabIndex)
            restored.tabIndex = XmlDocumentFile::LongValue(Text(tabIndex));
        AssignFormat(form, window, "ExportFormat", CapabilityExport,
                     QStringLiteral("Quorvel could not locate the file export processor with the ID '%1'. This may "
                                    "have occurred because the workspace was saved with a newer version of Quorvel. "
                                    "When you export the file, you will have to select a new export format."));
        AssignFormat(form, window, "SaveFormat", CapabilitySave,
                     QStringLiteral("Quorvel could not locate the file saving processor with the ID '%1'. This may "
                                    "have occurred because the workspace was saved with a newer version of Quorvel. "
                                    "When you save the file, you will have to select a save export format."));
        AssignFormat(form, window, "ImportFormat", CapabilityImport,
                     QStringLiteral("Quorvel could not locate the file import processor with the ID '%1'. This may "
                                    "have occurred because the workspace was saved with a newer version of Quorvel. "
                                    "if you re-import the file, you will have to select a new import format."));
        form.SetChanged(bool(window.child("Changed")));
        form.UpdateTitlebar();
        if (!tabIndex)
            Keep(std::prev(m_pending.end()));
    }

    // Damaged data, base64 that does not decode included, leave the window partly loaded.
    static bool LoadDocument(SaveLoadForm& form, const pugi::xml_node& data)
    {
        try {
            return form.objCollection().SetCompleteQVCDataString(XmlDocumentFile::Base64Value(data)) ==
                   clsQuorvelCollection::Loaded;
        } catch (const RaisedError&) {
            return false;
        }
    }

    void AssignFormat(SaveLoadForm& form, const pugi::xml_node& window, const char* name, int32_t type,
                      const QString& missing)
    {
        const pugi::xml_node format = window.child(name);
        if (format && !(m_manager && m_manager->AssignProcessor(form, type, Text(format))))
            platform::MsgBox(missing.arg(Text(format)));
    }

    void Keep(QList<Restored>::iterator restored)
    {
        SaveLoadForm& form = *restored->form;
        const bool changed = form.Changed();
        m_windows.KeepForm(&form);
        form.SetChanged(changed);
        form.UpdateTitlebar();
        m_kept.append(*restored);
        m_pending.erase(restored);
    }

    void KeepRest()
    {
        while (!m_pending.isEmpty())
            Keep(m_pending.begin());
    }

    // States and places once every window is in the area: the active window
    // first, then the one to maximize.
    void Arrange()
    {
        for (const Restored& restored : m_kept) {
            if (restored.state)
                m_area.SetFormWindowState(*restored.form, *restored.state);
            if (restored.state.value_or(WorkspaceArea::StateNormal) == WorkspaceArea::StateNormal)
                m_area.SetFormPlacement(*restored.form, restored.placement);
        }
        if (m_activate)
            m_area.RevealInMain(*m_activate);
        if (m_maximize)
            m_area.SetFormWindowState(*m_maximize, WorkspaceArea::StateMaximized);
        for (const Restored& restored : m_kept)
            m_area.SetWorkspacePropertiesChanged(*restored.form, false);
    }

    WorkspaceArea& m_area;
    SaveLoadWindows& m_windows;
    clsSaveLoadManager* m_manager;
    QList<Restored> m_pending;
    QList<Restored> m_kept;
    SaveLoadForm* m_activate = nullptr;
    SaveLoadForm* m_maximize = nullptr;
};

} // namespace

void clsQWXSaveLoad::Register(int32_t bit, clsSaveLoadCollection& collection)
{
    if (bit & (CapabilityOpenWorkspace | CapabilitySaveWorkspace))
        AddRegistration(collection, bit, QStringLiteral("Quorvel XML Workspace"), QStringLiteral("*.qwx"),
                        QStringLiteral("QWXFile"));
}

int32_t clsQWXSaveLoad::SaveWorkspace(WorkspaceArea& frmMainForm, SaveLoadWindows& objEditWindows)
{
    const QList<SaveLoadForm*> forms = objEditWindows.Forms();
    int32_t result = SaveLoadFailed;
    try {
        pugi::xml_document document;
        pugi::xml_node root = XmlDocumentFile::AppendRoot(document, "workspace");
        root.append_child("sessiondata");
        const pugi::xml_node windows = root.append_child("quorvelwindow");
        for (SaveLoadForm* form : forms)
            AppendWindow(windows, *form, frmMainForm);
        result = WriteReported(frmMainForm.Filename(), XmlDocumentFile::Serialized(document),
                               QStringLiteral("Saved workspace to file"));
    } catch (const RaisedError& failure) {
        SetError(failure.Number(), failure.Description());
    }
    // What is kept is marked unchanged only once it is on disk.
    if (result == SaveLoadDone)
        for (SaveLoadForm* form : forms)
            frmMainForm.SetWorkspacePropertiesChanged(*form, false);
    return result;
}

int32_t clsQWXSaveLoad::OpenWorkspace(WorkspaceArea& frmMainForm, SaveLoadWindows& objEditWindows)
{
    pugi::xml_document document;
    XmlDocumentFile::LoadFailure failure;
    if (!XmlDocumentFile::Load(frmMainForm.Filename(), kLargestWorkspaceBytes, document, failure)) {
        SetError(failure.code,
                 failure.unread ? failure.reason : QStringLiteral("XML Document Error:") + failure.reason);
        return SaveLoadFailedWithError;
    }
    try {
        WorkspaceReader(frmMainForm, objEditWindows, m_manager).Read(document.child("Quorvel").child("quorvelwindow"));
    } catch (const RaisedError& failure) {
        SetError(failure.Number(), failure.Description());
        return SaveLoadFailedWithError;
    }
    return SaveLoadDone;
}
