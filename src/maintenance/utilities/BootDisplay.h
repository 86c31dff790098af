#pragma once
// What a boot loader run shows while it works: status lines and a progress
// bar. The utilities window gives its controls; tests keep what is shown.

#include <QString>

#include <cstdint>

class BootDisplay {
public:
    virtual ~BootDisplay() = default;
    virtual void AddStatusText(const QString& text) = 0;
    // Sets the bar's range to 0..maximum and its value to 0.
    virtual void StartProgress(int32_t maximum) = 0;
    virtual void SetProgress(int32_t value) = 0;
};
