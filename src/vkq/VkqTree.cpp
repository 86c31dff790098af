#include "VkqTree.h"

#include "platform/CodePage1252.h"

#include <algorithm>

namespace {
const QString kSeparator = QStringLiteral(" : ");
const QString kChoices = QStringLiteral(", Choices: ");

QString SettingValue(const QString& line)
{
    const qsizetype at = line.indexOf(kSeparator);
    const QString value = line.mid(at + kSeparator.size());
    return value.contains(kChoices) ? value : value.trimmed();
}
} // namespace

void VkqTree::Clear()
{
    m_roots.clear();
    m_byKey.clear();
    m_nodes.clear();
    m_customRoot = nullptr;
    m_selected = nullptr;
}

VkqTree::Node* VkqTree::Find(const QString& key) const { return key.isEmpty() ? nullptr : m_byKey.value(key); }

VkqTree::Node* VkqTree::Add(const QString& key, const QString& text, const QString& tag, Node* parent)
{
    auto node = std::make_unique<Node>();
    node->key = key;
    node->text = text;
    node->tag = tag;
    node->parent = parent;
    Node* added = node.get();
    m_nodes.push_back(std::move(node));
    if (!key.isEmpty())
        m_byKey.insert(key, added);
    SiblingsOf(added).append(added);
    return added;
}

VkqTree::Node* VkqTree::AddMessage(const QString& text) { return Add(QString(), text, QString(), nullptr); }

VkqTree::Node* VkqTree::AddTopSection(const QString& key, const QString& line, Node*& previousTop,
                                      Relationship& relationship)
{
    Node* node = Add(key, key, line, nullptr);
    if (previousTop && m_roots.contains(previousTop)) {
        m_roots.removeLast();
        const qsizetype at = m_roots.indexOf(previousTop);
        m_roots.insert(relationship == Relationship::Next ? at + 1 : 0, node);
    } else {
        relationship = Relationship::Next;
    }
    previousTop = node;
    return node;
}

bool VkqTree::ParseSettingList(const QByteArray& reply, Node*& previousTop, Relationship& relationship)
{
    const QStringList lines = platform::FromCp1252(reply).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        QString key;
        QString text;
        QString parentKey;
        if (line.endsWith(QLatin1Char('.'))) {
            QStringList parts = line.split(QLatin1Char('.'));
            parts.removeLast();
            key = parts.join(QLatin1Char('.'));
            if (parts.size() == 1) {
                if (m_byKey.contains(key))
                    return false;
                AddTopSection(key, line, previousTop, relationship);
                continue;
            }
            text = parts.last();
            parts.removeLast();
            parentKey = parts.join(QLatin1Char('.'));
        } else if (line.contains(QLatin1Char('.')) && line.contains(kSeparator)) {
            key = line.left(line.indexOf(kSeparator));
            QStringList parts = key.split(QLatin1Char('.'));
            text = parts.last() + QStringLiteral(" [") + SettingValue(line) + QLatin1Char(']');
            if (parts.size() > 1)
                parts.removeLast();
            parentKey = parts.join(QLatin1Char('.'));
        } else {
            continue;
        }
        Node* parent = Find(parentKey);
        if (!parent || key.isEmpty() || m_byKey.contains(key))
            return false;
        Add(key, text, line, parent);
    }
    return true;
}

void VkqTree::Forget(Node* node, QSet<const Node*>& removed)
{
    removed.insert(node);
    for (Node* child : node->children)
        Forget(child, removed);
    if (!node->key.isEmpty())
        m_byKey.remove(node->key);
    if (m_selected == node)
        m_selected = nullptr;
    if (m_customRoot == node)
        m_customRoot = nullptr;
}

void VkqTree::Remove(Node* node)
{
    if (!node)
        return;
    SiblingsOf(node).removeOne(node);
    QSet<const Node*> removed;
    Forget(node, removed);
    std::erase_if(m_nodes, [&removed](const std::unique_ptr<Node>& held) { return removed.contains(held.get()); });
}

VkqTree::Node* VkqTree::PreviousSibling(const Node* node) const
{
    const QList<Node*>& siblings = SiblingsOf(node);
    const qsizetype at = siblings.indexOf(node);
    return at > 0 ? siblings.at(at - 1) : nullptr;
}

VkqTree::Node* VkqTree::EnsureCustomRoot()
{
    if (m_customRoot)
        return m_customRoot;
    m_customRoot = Add(kCustomRootKey, QStringLiteral("Custom VKQs"), QString(), nullptr);
    m_roots.removeLast();
    m_roots.prepend(m_customRoot);
    return m_customRoot;
}

VkqTree::Node* VkqTree::AddCustomEntry(const QString& name)
{
    return Add(kCustomPrefix + name, name + QStringLiteral(" (Out of date)"), name, EnsureCustomRoot());
}

VkqTree::Node* VkqTree::FindNode(const QString& findText, int32_t n) const
{
    const QString wanted = findText.toUpper();
    int32_t matches = 0;
    for (const auto& node : m_nodes) {
        const QString line = node->tag.toUpper();
        if ((VkqLike(line, wanted) || line.contains(wanted)) && ++matches == n)
            return node.get();
    }
    return nullptr;
}

namespace {
// One element of a pattern: a literal, a class of characters, or a run.
struct PatternItem {
    enum Kind { Literal, Any, Digit, Set, Run } kind = Literal;
    QChar literal;
    QString set;
    bool negated = false;
    bool Matches(QChar c) const
    {
        switch (kind) {
        case Literal:
            return c == literal;
        case Any:
            return true;
        case Digit:
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        case Set: {
            bool inSet = false;
            for (qsizetype i = 0; i < set.size() && !inSet; ++i) {
                if (i + 2 < set.size() && set.at(i + 1) == QLatin1Char('-')) {
                    inSet = c >= set.at(i) && c <= set.at(i + 2);
                    i += 2;
                } else {
                    inSet = c == set.at(i);
                }
            }
            return inSet != negated;
        }
        case Run:
            return false;
        }
        return false;
    }
};

// False when a "[" is never closed: such a text is no pattern.
bool Compile(const QString& pattern, QList<PatternItem>& items)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        PatternItem item;
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('?')) {
            item.kind = PatternItem::Any;
        } else if (c == QLatin1Char('*')) {
            item.kind = PatternItem::Run;
        } else if (c == QLatin1Char('#')) {
            item.kind = PatternItem::Digit;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            item.kind = PatternItem::Set;
            item.set = pattern.mid(i + 1, close - i - 1);
            item.negated = item.set.startsWith(QLatin1Char('!'));
            if (item.negated)
                item.set.remove(0, 1);
            i = close;
        } else {
            item.literal = c;
        }
        items.append(item);
    }
    return true;
}
} // namespace

bool VkqLike(const QString& text, const QString& pattern)
{
    QList<PatternItem> items;
    if (!Compile(pattern, items))
        return false;
    // Greedy with one back-track point per run: linear in practice, never exponential.
    qsizetype t = 0, p = 0, runAt = -1, runText = 0;
    while (t < text.size()) {
        if (p < items.size() && items.at(p).kind == PatternItem::Run) {
            runAt = p++;
            runText = t;
        } else if (p < items.size() && items.at(p).Matches(text.at(t))) {
            ++p;
            ++t;
        } else if (runAt >= 0) {
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < items.size() && items.at(p).kind == PatternItem::Run)
        ++p;
    return p == items.size();
}
