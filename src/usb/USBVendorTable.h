#pragma once
// The vendor rows of the public USB ID list, generated at build time, in
// ascending ID order.

#include <cstddef>
#include <cstdint>

struct USBVendorRow {
    uint16_t id;
    const char* name; // UTF-8
};

extern const USBVendorRow USBVendorRows[];
extern const std::size_t USBVendorRowCount;
