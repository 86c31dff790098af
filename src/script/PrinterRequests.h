#pragma once
// The numbered requests with which a script asks its host for a printer
// profile and a paper width; the input is code page 1252 text.

#include <cstdint>

namespace script {

enum PrinterRequest : int32_t {
    RequestProfileByName = 0x5000,       // answers the GUID of the profile with that name
    RequestSelectProfile = 0x5001,       // makes the profile with that GUID current
    RequestSelectProfileByName = 0x5002, // the same, by the profile's name
    RequestSelectWidth = 0x5003,         // a width the profile lacks is an error
    RequestOfferWidth = 0x5011,          // a width the profile lacks is no error
};

} // namespace script
