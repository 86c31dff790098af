#pragma once
// The IDs, copy-data kinds and answers of the messages between running copies
// of the program and its updater.

#include <cstdint>

enum qvMessages : int32_t {
    qvmPresent = 0,
    qvmStarted = 1,
    qvmExiting = 2,
    qvmSettingsChanged = 3,
    qvmQuit = 5,
    qvmShutdownRequest = 6,
    qvmPing = 13,
};

// Copy-data kinds.
enum qvCopyData : int32_t {
    qvcdOpenFile = 17,
};

// Answers to qvmShutdownRequest.
enum qvShutdownRequestAnswers : int32_t {
    qvsrCancelled = 257,
    qvsrBusy = 500,
    qvsrClosing = 501,
};

// What a live main window answers to qvmPing.
inline constexpr int32_t qvPingAnswer = 2;
