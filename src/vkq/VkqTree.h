#pragma once
// The setting tree of the VKQ window: nodes named by dotted keys, built from
// the printer's setting list, with the custom root and its entries, the
// selection, and the find over the nodes' lines.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class VkqTree {
public:
    struct Node {
        QString key; // empty for message nodes
        QString text;
        QString tag;
        Node* parent = nullptr;
        QList<Node*> children;
        bool expanded = false;
        // Painted yellow while its read runs.
        bool refreshing = false;
    };
    enum class Relationship { First, Next };

    static inline const QString kCustomRootKey = QStringLiteral("~~!CustomRoot");
    static inline const QString kCustomPrefix = QStringLiteral("~~!CUST#");

    // Removes every node and forgets the custom root.
    void Clear();
    bool IsEmpty() const { return m_nodes.empty(); }
    qsizetype Count() const { return qsizetype(m_nodes.size()); }
    const QList<Node*>& Roots() const { return m_roots; }
    // None for an empty or unknown key.
    Node* Find(const QString& key) const;
    Node* CustomRoot() const { return m_customRoot; }

    Node* Selected() const { return m_selected; }
    void Select(Node* node) { m_selected = node; }

    // Adds the nodes of a setting list; false when a line names a missing
    // parent or a key already on the tree (the nodes added before stay).
    bool ParseSettingList(const QByteArray& reply, Node*& previousTop, Relationship& relationship);
    // A node without key at the end of the root level.
    Node* AddMessage(const QString& text);
    // Removes the node and its descendants.
    void Remove(Node* node);
    // The first node of the root level; none when the tree is empty.
    Node* FirstRootNode() const { return m_roots.isEmpty() ? nullptr : m_roots.first(); }
    // The node before this one among its siblings; none for the first.
    Node* PreviousSibling(const Node* node) const;

    // The custom root, made first of the root level when it is missing.
    Node* EnsureCustomRoot();
    // A custom entry below the custom root, marked out of date.
    Node* AddCustomEntry(const QString& name);
    bool IsCustomEntry(const Node* node) const { return node && m_customRoot && node->parent == m_customRoot; }

    // The n-th node (from 1, in the order added) whose line matches the find
    // text as a wildcard pattern or contains it, letter case aside.
    Node* FindNode(const QString& findText, int32_t n) const;

private:
    // A new node at the end of the parent's children (the root level when none).
    Node* Add(const QString& key, const QString& text, const QString& tag, Node* parent);
    Node* AddTopSection(const QString& key, const QString& line, Node*& previousTop, Relationship& relationship);
    QList<Node*>& SiblingsOf(const Node* node) { return node->parent ? node->parent->children : m_roots; }
    const QList<Node*>& SiblingsOf(const Node* node) const { return node->parent ? node->parent->children : m_roots; }
    void Forget(Node* node, QSet<const Node*>& removed);

    std::vector<std::unique_ptr<Node>> m_nodes; // in the order added
    QList<Node*> m_roots;
    QHash<QString, Node*> m_byKey;
    Node* m_customRoot = nullptr;
    Node* m_selected = nullptr;
};

// Whether the whole text matches the pattern: "?" one character, "*" any run,
// "#" one digit, "[...]" one of a list, "[!...]" one not in it.
bool VkqLike(const QString& text, const QString& pattern);
