#pragma once
// The interpreter's last-in, first-out container: open control blocks on the
// control stack, saved local scopes on the variable store's scope stack.

#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

namespace script {
// Raises "Stack is empty." (0x80041414) with the failing member as source.
[[noreturn]] void RaiseStackEmpty(const char* source);
} // namespace script

// Position 1 is the top. Items are held as given: a shared reference stays the
// same object from Push to Pop.
template <typename Item> class clsStack {
public:
    void Push(Item item) { m_items.push_back(std::move(item)); }

    Item Pop()
    {
        RequireItem("clsStack::Pop");
        Item top = std::move(m_items.back());
        m_items.pop_back();
        return top;
    }

    const Item& Peek() const
    {
        RequireItem("clsStack::Peek");
        return m_items.back();
    }

    // Removes the item that Peek gave.
    void PopPeeked()
    {
        RequireItem("clsStack::PopPeeked");
        m_items.pop_back();
    }

    // Top first, so that items go in the order they would have been popped.
    void Purge()
    {
        while (!m_items.empty())
            m_items.pop_back();
    }

    int32_t StackCount() const { return int32_t(m_items.size()); }

    // The item nearest the top whose MyItemType is type, and its position in
    // depth. Null, and depth untouched, when no item is of that type.
    Item PeekTopOfType(int32_t type, int32_t& depth) const requires requires(const Item& item)
    {
        {
            item->MyItemType()
            } -> std::convertible_to<int32_t>;
    }
    {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if ((*it)->MyItemType() == type) {
                depth = int32_t(it - m_items.rbegin()) + 1;
                return *it;
            }
        }
        return Item{};
    }

private:
    void RequireItem(const char* source) const
    {
        if (m_items.empty())
            script::RaiseStackEmpty(source);
    }

    std::vector<Item> m_items; // the top is the last
};
