#pragma once
// Every top-level window that maps on a private display while the object
// lives, whichever process maps it, named by its title. The watch takes the
// place of a window manager: a window asks it to be mapped, and is named
// before it maps, so that a window closed at once is still seen.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct xcb_connection_t;

namespace qvtest {

class WindowMapWatch {
public:
    explicit WindowMapWatch(const std::string& display);
    ~WindowMapWatch();
    WindowMapWatch(const WindowMapWatch&) = delete;
    WindowMapWatch& operator=(const WindowMapWatch&) = delete;

    // Empty when the display is watched; otherwise why it is not.
    const std::string& Failure() const { return m_failure; }
    // The titles of the windows mapped so far, in order; one closed before
    // its title could be read stands as "(closed at once)".
    QStringList Mapped() const;
    void Clear();

private:
    void Watch();
    void HandleEvent(const void* event);
    void Record(uint32_t window);
    // Empty for a window without a title; none for one already closed.
    std::optional<QString> Title(uint32_t window) const;

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
    // Never mapped: the event sent to it ends the watch.
    uint32_t m_stopWindow = 0;
    uint32_t m_netWmName = 0;
    std::string m_failure;
    std::thread m_watcher;
    mutable std::mutex m_mutex;
    QStringList m_mapped;
};

} // namespace qvtest
