#pragma once
// The exchanges of the VKQ window with the printer and what they do to its
// setting tree: Do, Get, Set, the whole setting list, the refresh of one
// section or value, the custom entries and the find box. The window shows
// the tree and the status this class reports through its signals.

#include "VkqNodeView.h"
#include "VkqTree.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class clsCommuncation;
class VkqCustomEntries;

class VkqSession final : public QObject {
    Q_OBJECT
public:
    VkqSession(clsCommuncation& io, VkqCustomEntries& customEntries, QObject* parent = nullptr);

    VkqTree& Tree() { return m_tree; }
    const QString& StatusText() const { return m_status; }
    void SetStatusText(const QString& text);
    // Paints the status in the colour (a stored RGB number).
    void ShowStatusColour(int32_t colour);
    // An exchange runs; another one is not started meanwhile.
    bool Busy() const { return m_busy; }

    // The buttons. The manual value is the text of the value box.
    void Do(const QString& name);
    void Get(const QString& name, const QString& manualValue);
    void Set(const QString& name, const QString& manualValue);
    void RefreshList();
    // Re-reads the selected node (a double click on the tree).
    void RefreshSelected();
    void AddCustom(const QString& name);
    void RemoveCustom();

    // Shows the node's line, name, value and choices.
    void DisplayNode(VkqTree::Node* node);
    // The find box: its text changed, or Next was pressed.
    void FindChanged(const QString& findText);
    void FindNext(const QString& findText);

signals:
    void StatusTextChanged(const QString& text);
    void StatusColourShown(int32_t colour);
    void ControlsEnabled(bool enabled);
    // Nodes, texts, selection or expansion changed.
    void TreeChanged();
    void NodeShown(const VkqNodeView& view);
    // The value box takes the printer's value.
    void ManualValueChanged(const QString& value);
    // The setting list is being read (the close button cancels meanwhile).
    void ListReading(bool reading);

private:
    enum class ListOutcome { NoData, Unsupported, List };

    // Writes the command lines and reads one reply of at most maxReply bytes,
    // with the connection's own posting held off; false when a line was not written.
    bool Exchange(const QStringList& commands, int32_t maxReply, QByteArray& reply);
    bool Write(const QString& command);
    void ReportUnwritten();
    // False (with the status shown) when a text cannot go between quotes.
    bool CheckCarried(const QStringList& texts);
    void Status(const QString& text, int32_t colour);
    void ReadSettingList(QByteArray& collected);
    void LoadCustomEntries();
    void AddCustomEntry(const QString& name, bool loading);

    bool UpdateSection(VkqTree::Node* node);
    ListOutcome ReadSection(const QString& name, QByteArray& reply);
    // The key is a copy: the node that holds it may be rebuilt on the way.
    VkqTree::Node* RefreshValue(QString key, const QString& value);
    VkqTree::Node* RefreshCustomEntry(VkqTree::Node* node);
    bool ShowFound(const QString& findText, int32_t n);

    clsCommuncation& m_io;
    VkqCustomEntries& m_customEntries;
    VkqTree m_tree;
    QString m_status;
    int32_t m_findCounter = 0;
    bool m_busy = false;
};
