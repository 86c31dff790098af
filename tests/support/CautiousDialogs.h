#pragma once
// Every dialog the program asks through the platform layer answered the way
// that stops or refuses, while the object lives: message boxes with Cancel,
// Abort or No (OK where it is alone) unless the test queued their answers, the
// others cancelled or left without a choice. The message boxes' texts are kept
// for the test to look at.

#include "core/PickFromList.h"
#include "platform/FileDialog.h"
#include "platform/FolderPicker.h"
#include "platform/FontDialog.h"
#include "platform/Help.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/PrintDialog.h"

#include <QStringList>

namespace qvtest {

class CautiousDialogs {
public:
    CautiousDialogs()
        : m_messages(platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
              told.append(request.text);
              return answers.isEmpty() ? platform::MostCautiousAnswer(request.buttons) : answers.takeFirst();
          })),
          m_files(platform::SetFileDialogHandler(
              [](const platform::FileDialogRequest&) { return platform::FileDialogAnswer{}; })),
          m_folders(platform::SetFolderPickerHandler([](const QString&, QWidget*) { return QString(); })),
          m_fonts(platform::SetFontDialogHandler(
              [](const QFont&, QWidget*, const platform::FontPreview&) { return std::optional<QFont>(); })),
          m_help(platform::SetHelpHandler([](int32_t) {})),
          m_inputs(platform::SetInputBoxHandler([](const platform::InputBoxRequest&) { return QString(); })),
          m_popups(platform::SetPopupMenuHandler([](const platform::PopupMenuRequest&) { return 0; })),
          m_printers(platform::SetPrintDialogHandler([](QPrinter&) { return false; })),
          m_picks(mdlGeneral::SetPickListHandler([](const mdlGeneral::PickListRequest&) { return -1; }))
    {
    }
    ~CautiousDialogs()
    {
        platform::SetMessageBoxHandler(m_messages);
        platform::SetFileDialogHandler(m_files);
        platform::SetFolderPickerHandler(m_folders);
        platform::SetFontDialogHandler(m_fonts);
        platform::SetHelpHandler(m_help);
        platform::SetInputBoxHandler(m_inputs);
        platform::SetPopupMenuHandler(m_popups);
        platform::SetPrintDialogHandler(m_printers);
        mdlGeneral::SetPickListHandler(m_picks);
    }
    CautiousDialogs(const CautiousDialogs&) = delete;
    CautiousDialogs& operator=(const CautiousDialogs&) = delete;

    // The text of every message box, in the order they came.
    QStringList told;
    // The answers of the next message boxes, taken in turn.
    QList<int> answers;

private:
    platform::MessageBoxHandler m_messages;
    platform::FileDialogHandler m_files;
    platform::FolderPickerHandler m_folders;
    platform::FontDialogHandler m_fonts;
    platform::HelpHandler m_help;
    platform::InputBoxHandler m_inputs;
    platform::PopupMenuHandler m_popups;
    platform::PrintDialogHandler m_printers;
    mdlGeneral::PickListHandler m_picks;
};

} // namespace qvtest
