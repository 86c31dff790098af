// Feeds printer replies to the VKQ setting-list parser, the find patterns and
// the node display, and checks the tree stays consistent: every keyed node is
// found by its key, and parents hold their children.
#include "FuzzSupport.h"
#include "vkq/VkqCommands.h"
#include "vkq/VkqNodeView.h"
#include "vkq/VkqTree.h"

#include <QString>

namespace {
void CheckChildren(const VkqTree& tree, const QList<VkqTree::Node*>& nodes, const VkqTree::Node* parent,
                   qsizetype& seen)
{
    for (const VkqTree::Node* node : nodes) {
        ++seen;
        fuzz::Require(node->parent == parent);
        fuzz::Require(node->key.isEmpty() || tree.Find(node->key) == node);
        CheckChildren(tree, node->children, node, seen);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    VkqTree tree;
    VkqTree::Node* previous = nullptr;
    VkqTree::Relationship relationship = VkqTree::Relationship::Next;
    (void)tree.ParseSettingList(bytes, previous, relationship);
    qsizetype seen = 0;
    CheckChildren(tree, tree.Roots(), nullptr, seen);
    fuzz::Require(seen == tree.Count());

    // A section refreshed from the same reply goes back without breaking the tree.
    if (VkqTree::Node* first = tree.FirstRootNode()) {
        tree.Remove(first);
        VkqTree::Node* top = tree.FirstRootNode();
        VkqTree::Relationship atFirst = VkqTree::Relationship::First;
        (void)tree.ParseSettingList(bytes, top, atFirst);
        seen = 0;
        CheckChildren(tree, tree.Roots(), nullptr, seen);
        fuzz::Require(seen == tree.Count());
    }

    const QString text = QString::fromLatin1(bytes.left(256));
    (void)tree.FindNode(text, 1);
    const VkqNodeView view = VkqNodeView::OfLine(text);
    fuzz::Require(view.selected < view.options.size());
    fuzz::Require(!view.value || view.selected >= 0 || !view.optionsEnabled);
    (void)VkqCommands::IsValidVkqName(text);
    return 0;
}
