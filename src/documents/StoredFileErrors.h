#pragma once
// Error numbers that the stored-file classes and the collection document raise.

#include <cstdint>

namespace StoredFileError {
constexpr int32_t CollectionKeyNotSet = int32_t(0x80040004u);
constexpr int32_t NullInKey = int32_t(0x80040005u);
constexpr int32_t KeyNotUnique = int32_t(0x80040006u);
constexpr int32_t RecordDamaged = int32_t(0x80040010u);
constexpr int32_t ContainerDamaged = int32_t(0x80040011u);
constexpr int32_t NothingPending = int32_t(0x80040011u);
constexpr int32_t PendingNotComplete = int32_t(0x80040012u);
constexpr int32_t NotOwned = int32_t(0x80040015u);
constexpr int32_t FormNotSet = int32_t(0x80040051u);
} // namespace StoredFileError
