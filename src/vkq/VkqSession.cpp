#include "VkqSession.h"

#include "VkqCommands.h"
#include "VkqCustomEntries.h"
#include "comm/ReplyHold.h"
#include "comm/clsCommuncation.h"
#include "core/mdlError.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>

#include <utility>

using namespace VkqCommands;
using Node = VkqTree::Node;

namespace {
// One exchange at a time: a timer or a click served while an exchange waits
// must not start another on the same tree.
template <typename Body> void RunOnce(bool& busy, const QString& label, Body&& body)
{
    if (busy)
        return;
    busy = true;
    mdlError::Trapped(label, std::forward<Body>(body));
    busy = false;
}

const QString kFailedList = QStringLiteral("Failed to retrieve values from the printer.");
const QString kRetrieved = QStringLiteral("The value retrieved successfully.");
} // namespace

VkqSession::VkqSession(clsCommuncation& io, VkqCustomEntries& customEntries, QObject* parent)
    : QObject(parent),
      m_io(io),
      m_customEntries(customEntries)
{
}

void VkqSession::SetStatusText(const QString& text)
{
    m_status = text;
    emit StatusTextChanged(text);
}

void VkqSession::ShowStatusColour(int32_t colour) { emit StatusColourShown(colour); }

void VkqSession::Status(const QString& text, int32_t colour)
{
    SetStatusText(text);
    ShowStatusColour(colour);
}

bool VkqSession::Write(const QString& command)
{
    const QByteArray bytes = clsCommuncation::BytArrayFromString(command);
    return m_io.WriteDataByt(bytes, int32_t(bytes.size()), false, false) == 0;
}

void VkqSession::ReportUnwritten()
{
    m_io.ResetCancelPrint();
    Status(QStringLiteral("The command could not be written to the printer."), kYellow);
}

bool VkqSession::CheckCarried(const QStringList& texts)
{
    for (const QString& text : texts) {
        if (!CanCarry(text)) {
            Status(QStringLiteral("A VKQ name or value cannot hold a quote or a control character; nothing was sent."),
                   kRed);
            return false;
        }
    }
    return true;
}

bool VkqSession::Exchange(const QStringList& commands, int32_t maxReply, QByteArray& reply)
{
    reply.clear();
    ReplyHold held(m_io);
    for (const QString& command : commands) {
        if (!Write(command)) {
            ReportUnwritten();
            return false;
        }
    }
    m_io.Wait(kReplyWaitMs);
    int32_t read = 0;
    m_io.ReadBytes(reply, maxReply, read);
    return true;
}

void VkqSession::Do(const QString& name)
{
    RunOnce(m_busy, QStringLiteral("VKQ:cmdDo"), [&] {
        emit ControlsEnabled(false);
        if (CheckCarried({name})) {
            if (Write(DoCommand(name)) && !m_io.CancelPrint())
                Status(QStringLiteral("The command was successfully sent to the printer."), kGreen);
            else
                ReportUnwritten();
        }
        emit ControlsEnabled(true);
    });
}

void VkqSession::Get(const QString& name, const QString& manualValue)
{
    RunOnce(m_busy, QStringLiteral("VKQ:cmdGet"), [&] {
        emit ControlsEnabled(false);
        if (name.endsWith(QLatin1Char('.'))) {
            const QString key = name.chopped(1);
            Node* section = m_tree.Find(key);
            const bool expanded = section && section->expanded;
            SetStatusText(QString());
            if (!UpdateSection(section) && m_status.isEmpty())
                Status(QStringLiteral("This printer doesn't support branch requests."), kRed);
            if (Node* again = m_tree.Find(key)) {
                m_tree.Select(again);
                again->expanded = expanded;
                emit TreeChanged();
            }
            emit ControlsEnabled(true);
            return;
        }
        QByteArray bytes;
        if (!CheckCarried({name}) || !Exchange({GetCommand(name)}, kLargestValueReply, bytes)) {
            emit ControlsEnabled(true);
            return;
        }
        Node* node = m_tree.Find(name);
        if (Node* selected = m_tree.Selected(); selected && selected->key.endsWith(name))
            node = selected;
        if (!node)
            node = m_tree.Find(VkqTree::kCustomPrefix + name);
        const QString reply = platform::FromCp1252(bytes);
        if (reply.isEmpty()) {
            Status(QStringLiteral("The printer did not return a reply when issued a getvar request."), kYellow);
        } else if (!IsValidReply(reply)) {
            Status(QStringLiteral("The printer returned an invalid reply when issued a getvar request."), kYellow);
        } else if (!node) {
            emit ManualValueChanged(ReplyValue(reply));
            Status(QStringLiteral("Value retrieved. This value does not appear on the tree so it was not updated "
                                  "there."),
                   kYellow);
        } else if (ReplyValue(reply) != manualValue) {
            SetStatusText(QString());
            DisplayNode(RefreshValue(node->key, ReplyValue(reply)));
            Status(m_status.isEmpty() ? kRetrieved
                                      : kRetrieved + QStringLiteral(" Click 'Refresh List' to regain 'Available "
                                                                    "Values'."),
                   kGreen);
        } else {
            Status(QStringLiteral("The value retrieved and matches the value displayed."), kGreen);
        }
        emit ControlsEnabled(true);
    });
}

void VkqSession::Set(const QString& name, const QString& manualValue)
{
    RunOnce(m_busy, QStringLiteral("VKQ:cmdSet"), [&] {
        emit ControlsEnabled(false);
        QByteArray bytes;
        if (!CheckCarried({name, manualValue}) ||
            !Exchange({SetCommand(name, manualValue), GetCommand(name)}, kLargestValueReply, bytes)) {
            emit ControlsEnabled(true);
            return;
        }
        const QString reply = platform::FromCp1252(bytes);
        if (reply.isEmpty()) {
            Status(QStringLiteral("The printer did not return a reply when asked to verify the value."), kYellow);
        } else if (!IsValidReply(reply)) {
            Status(QStringLiteral("The printer returned a malformed reply when asked to verify the value."), kRed);
        } else {
            const QString value = ReplyValue(reply);
            if (value != manualValue) {
                emit ManualValueChanged(value);
                Status(QStringLiteral("The printer did not accept the value."), kRed);
            } else {
                Status(QStringLiteral("The value was set and verified successfully."), kGreen);
            }
            const Node* selected = m_tree.Selected();
            RefreshValue(selected && selected->key.endsWith(name) ? selected->key : name, value);
        }
        emit ControlsEnabled(true);
    });
}

void VkqSession::ReadSettingList(QByteArray& collected)
{
    ReplyHold held(m_io);
    if (!Write(AllcvCommand()))
        m_io.RequestCancelPrint();
    emit ListReading(true);
    const int32_t readSize = m_io.CurrentBlockSize();
    int32_t misses = 0;
    for (;;) {
        QCoreApplication::processEvents();
        if (m_io.CancelPrint())
            break;
        QByteArray piece;
        int32_t read = 0;
        m_io.ReadBytes(piece, readSize, read);
        if (read == 0)
            m_io.Wait(kEmptyReadPauseMs);
        else
            collected += piece;
        if (collected.size() < 4 || read == 0) {
            ++misses;
            SetStatusText(QStringLiteral("Data is being received but the allcv is not complete (%1 bytes, no data "
                                         "for last %2 tries)...")
                              .arg(collected.size())
                              .arg(misses));
        } else if (IsCompleteList(collected)) {
            break;
        } else {
            SetStatusText(QStringLiteral("Data is being received but the allcv is not complete (%1 bytes)...")
                              .arg(collected.size()));
            misses = 0;
        }
        if (misses >= kMissesBeforeGivingUp || collected.size() > kLargestSettingList) {
            SetStatusText(QStringLiteral("Quorvel has given up trying to get a complete allcv..."));
            break;
        }
    }
    emit ListReading(false);
}

void VkqSession::RefreshList()
{
    RunOnce(m_busy, QStringLiteral("VKQ:cmdGetAll"), [&] {
        const QString remembered = m_tree.Selected() ? m_tree.Selected()->key : QString();
        emit ControlsEnabled(false);
        m_tree.Clear();
        m_tree.AddMessage(QStringLiteral("Please wait while values are retrieved from the printer..."));
        emit TreeChanged();
        QByteArray collected;
        ReadSettingList(collected);
        m_tree.Clear();
        emit TreeChanged();
        int32_t colour = kGreen;
        if (m_io.CancelPrint()) {
            m_tree.AddMessage(QStringLiteral("The operation was canceled by the user."));
            m_io.ResetCancelPrint();
            Status(kFailedList, kRed);
            emit TreeChanged();
            emit ControlsEnabled(true);
            return;
        }
        Node* previousTop = nullptr;
        VkqTree::Relationship relationship = VkqTree::Relationship::Next;
        if (!m_tree.ParseSettingList(collected, previousTop, relationship)) {
            m_tree.Clear();
            m_tree.AddMessage(QStringLiteral("The printer returned a malformed AllCV."));
            m_tree.AddMessage(QStringLiteral("Please click the 'Refresh List' button again."));
            SetStatusText(kFailedList);
            colour = kRed;
        } else if (m_tree.IsEmpty()) {
            m_tree.AddMessage(QStringLiteral("The printer did not respond when an allcv request was issued."));
            Status(kFailedList, kRed);
            emit TreeChanged();
            emit ControlsEnabled(true);
            return;
        } else {
            LoadCustomEntries();
            SetStatusText(QStringLiteral("Values retrieved successfully."));
        }
        ShowStatusColour(colour);
        Node* again = m_tree.Find(remembered);
        m_tree.Select(again);
        emit TreeChanged();
        DisplayNode(again);
        emit ControlsEnabled(true);
    });
}

VkqSession::ListOutcome VkqSession::ReadSection(const QString& name, QByteArray& reply)
{
    if (!CheckCarried({name}) || !Exchange({ListCommand(name)}, kLargestSectionReply, reply))
        return ListOutcome::NoData;
    if (reply.isEmpty()) {
        Status(QStringLiteral("The printer did not return any data when asked to update a section."), kRed);
        m_io.ResetCancelPrint();
        return ListOutcome::NoData;
    }
    return IsUnsupportedSection(reply) ? ListOutcome::Unsupported : ListOutcome::List;
}

bool VkqSession::UpdateSection(Node* node)
{
    if (!node || node->tag.isEmpty())
        return false;
    Node* previous = m_tree.PreviousSibling(node);
    const QString text = node->text;
    node->text += QStringLiteral(" (being refreshed)");
    node->expanded = false;
    node->refreshing = true;
    emit TreeChanged();
    QByteArray reply;
    const ListOutcome outcome = ReadSection(node->tag.chopped(1), reply);
    node->refreshing = false;
    if (outcome != ListOutcome::List) {
        node->text = outcome == ListOutcome::NoData ? text + QStringLiteral(" (Out of date)") : text;
        emit TreeChanged();
        return false;
    }
    m_tree.Remove(node);
    VkqTree::Relationship relationship = previous ? VkqTree::Relationship::Next : VkqTree::Relationship::First;
    Node* previousTop = previous ? previous : m_tree.FirstRootNode();
    (void)m_tree.ParseSettingList(reply, previousTop, relationship);
    emit TreeChanged();
    return true;
}

Node* VkqSession::RefreshCustomEntry(Node* node)
{
    const QString name = node->key.mid(VkqTree::kCustomPrefix.size());
    const QString tag = node->tag;
    node->text = name + QStringLiteral(" (being refreshed)");
    node->refreshing = true;
    emit TreeChanged();
    QByteArray bytes;
    const bool written = CheckCarried({name}) && Exchange({ListCommand(name)}, kLargestSectionReply, bytes);
    node->refreshing = false;
    const QString reply = platform::FromCp1252(bytes);
    Node* result = nullptr;
    if (!written || reply.isEmpty()) {
        if (written)
            Status(QStringLiteral("The printer did not return any data when asked to update a value"), kRed);
        m_io.ResetCancelPrint();
        node->text = tag + QStringLiteral(" (No Reply)");
    } else if (!IsValidReply(reply)) {
        Status(QStringLiteral("The printer returned a malformed reply when asked to update a value."), kRed);
        m_io.ResetCancelPrint();
        node->text = tag + QStringLiteral(" (Invalid Reply)");
    } else {
        const QString value = ReplyValue(reply);
        node->text = name + QStringLiteral(" [") + value + QLatin1Char(']');
        node->tag = name + QStringLiteral(" : ") + value;
        m_tree.Select(node);
        result = node;
    }
    emit TreeChanged();
    return result;
}

Node* VkqSession::RefreshValue(QString key, const QString& value)
{
    Node* node = m_tree.Find(key);
    if (!node) {
        Status(m_status + QStringLiteral(" The value could also not be found to be updated in the tree."), kYellow);
        return nullptr;
    }
    if (node->tag.isEmpty() || !node->parent)
        return nullptr;
    emit ControlsEnabled(false);
    if (m_tree.IsCustomEntry(node)) {
        Node* refreshed = RefreshCustomEntry(node);
        emit ControlsEnabled(true);
        return refreshed;
    }
    if (UpdateSection(node->parent)) {
        node = m_tree.Find(key);
    } else {
        node->tag = key + QStringLiteral(" : ") + value;
        node->text = key + QLatin1Char('[') + value + QLatin1Char(']');
        SetStatusText(m_status + QStringLiteral(" Click 'Refresh List' to show 'Available Values'."));
    }
    m_tree.Select(node);
    emit TreeChanged();
    DisplayNode(node);
    emit ControlsEnabled(true);
    return node;
}

void VkqSession::RefreshSelected()
{
    RunOnce(m_busy, QStringLiteral("VKQ:tvVKQ_DblClick"), [&] {
        if (!m_tree.Selected())
            return;
        if (Node* node = RefreshValue(m_tree.Selected()->key, QString())) {
            Status(kRetrieved, kGreen);
            DisplayNode(node);
        }
    });
}

void VkqSession::DisplayNode(Node* node)
{
    if (!node)
        return;
    const VkqNodeView view = VkqNodeView::OfLine(node->tag);
    emit NodeShown(view);
    if (!view.value)
        Status(QStringLiteral("The selected VKQ is set to an invalid value."), kYellow);
}

void VkqSession::LoadCustomEntries()
{
    for (const QString& name : m_customEntries.Names())
        AddCustomEntry(name, true);
}

void VkqSession::AddCustom(const QString& name)
{
    RunOnce(m_busy, QStringLiteral("VKQ:cmdAddAsCustom"), [&] { AddCustomEntry(name, false); });
}

void VkqSession::AddCustomEntry(const QString& name, bool loading)
{
    using namespace platform;
    if (!IsValidVkqName(name)) {
        MsgBox(loading ? QStringLiteral("The settings file contains an improperly formatted VKQ name (%1). It will be "
                                        "ignored.")
                             .arg(name)
                       : QStringLiteral("The VKQ name provided does not meet the requirements for an VKQ Name. VKQ "
                                        "names must begin with a alpha-only set of characters, followed by a period, "
                                        "followed by any number of alpha numeric sets of characters or underscores. "
                                        "It must also not end with a period. Please check the Name field and try "
                                        "again."),
               MsgButtons::OK);
        return;
    }
    if (Node* entry = m_tree.Find(VkqTree::kCustomPrefix + name); m_tree.IsCustomEntry(entry)) {
        m_tree.Select(entry);
        emit TreeChanged();
        if (loading)
            MsgBox(QStringLiteral("The settings file contains a duplicate custom VKQ entry (%1). It will be ignored.")
                       .arg(name),
                   MsgButtons::OK);
        else
            MsgBox(QStringLiteral("The VKQ name you have typed in the Name field already exists in the custom VKQ "
                                  "list, which cannot contain duplicate entries, and has been selected. Please check "
                                  "the entry and try again."),
                   MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Cannot Add Duplicate Custom VKQ"));
        return;
    }
    if (Node* listed = m_tree.Find(name); listed && !loading) {
        m_tree.Select(listed);
        emit TreeChanged();
        if (MsgBox(QStringLiteral("The VKQ name you have typed in the Name field already exists in the VKQ tree and "
                                  "has been selected. Do you wish to add it anyway?"),
                   MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Adding Duplicate VKQ")) != vbYes)
            return;
    }
    m_tree.Select(m_tree.AddCustomEntry(name));
    emit TreeChanged();
    if (!loading)
        m_customEntries.SaveCustomNodeToXML(name, true);
}

void VkqSession::RemoveCustom()
{
    RunOnce(m_busy, QStringLiteral("frmVKQ:cmdRemoveCustom_click"), [&] {
        emit ControlsEnabled(false);
        Node* selected = m_tree.Selected();
        if (!selected) {
            platform::MsgBox(
                QStringLiteral("You must select a custom VKQ entry to remove before clicking this button. "));
        } else if (m_tree.IsCustomEntry(selected)) {
            m_customEntries.Remove(selected->key.mid(VkqTree::kCustomPrefix.size()));
            m_tree.Remove(selected);
            m_tree.Select(m_tree.CustomRoot());
            emit TreeChanged();
        } else {
            platform::MsgBox(QStringLiteral("You can only remove custom items from the VKQ list. Please select a "
                                            "custom item and click the remove button again."));
        }
        emit ControlsEnabled(true);
    });
}

bool VkqSession::ShowFound(const QString& findText, int32_t n)
{
    Node* node = m_tree.FindNode(findText, n);
    if (!node)
        return false;
    m_tree.Select(node);
    if (findText.endsWith(QLatin1Char('.')))
        node->expanded = true;
    emit TreeChanged();
    DisplayNode(node);
    return true;
}

void VkqSession::FindChanged(const QString& findText)
{
    ShowFound(findText, 1);
    m_findCounter = 1;
}

void VkqSession::FindNext(const QString& findText)
{
    if (ShowFound(findText, ++m_findCounter) || m_findCounter == 0)
        return;
    m_findCounter = 1;
    if (!ShowFound(findText, m_findCounter))
        m_findCounter = 0;
}
