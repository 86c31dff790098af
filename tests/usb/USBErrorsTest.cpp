#include "usb/USBErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(USBErrorListTest, TracesCarryTheCauseAndAnEmptyListGetsAPlainTrace)
{
    ClearUSBErrors();
    AddUSBErrorTrace("Outer", 10);
    AddUSBApiError(0, "GetDeviceData", 10);
    AddUSBApiError(5, "GetDeviceData", 11);
    AddUSBErrorTrace("Caller", 20);
    const USBErrorList list = USBGetErrorList();
    ASSERT_EQ(list.ErrorCount, 4);
    EXPECT_EQ(list.Errors[0], (USBErrorRecord{-1, "Outer", 10, USBErrorKind::Trace}));
    EXPECT_EQ(list.Errors[1], (USBErrorRecord{USBError::UnknownApiError, "GetDeviceData", 10, USBErrorKind::Internal}));
    EXPECT_EQ(list.Errors[2], (USBErrorRecord{5, "GetDeviceData", 11, USBErrorKind::Windows}));
    EXPECT_EQ(list.Errors[3], (USBErrorRecord{5, "Caller", 20, USBErrorKind::Windows}));
    ClearUSBErrors();
    EXPECT_EQ(USBGetErrorList().ErrorCount, 0);
    EXPECT_TRUE(USBGetErrorList().Errors.isEmpty());
}

TEST(USBErrorListTest, InternalCodesHaveTheirTexts)
{
    const QStringList texts = {"Internal error",
                               "Illegal function call",
                               "Unknown Windows API error",
                               "Data error",
                               "Invalid data",
                               "Out of data",
                               "Missing node name",
                               "No device connected",
                               "Port not found",
                               "Unsupported USB hub type",
                               "Unsupported registry value"};
    for (int code = 1; code <= 11; ++code)
        EXPECT_EQ(USBErrorText(code), texts[code - 1]);
    for (int code : {0, -1, 12})
        EXPECT_EQ(USBErrorText(code), "<Undefined error>");
}

} // namespace
