#pragma once
// Counts how often the settings file is written: each save lands as a finished
// copy linked or renamed onto its name.

#include "core/SettingsFile.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

class SettingsFileWrites {
public:
    SettingsFileWrites() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(mdlGeneral::GetConfigurationFolder()).constData(),
                            IN_CREATE | IN_MOVED_TO);
    }
    ~SettingsFileWrites() { ::close(m_fd); }
    SettingsFileWrites(const SettingsFileWrites&) = delete;
    SettingsFileWrites& operator=(const SettingsFileWrites&) = delete;

    // The writes since the last call.
    int Count()
    {
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && mdlGeneral::kSettingsFileName == QString::fromUtf8(event->name))
                    ++writes;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return writes;
    }

private:
    int m_fd;
};
