#pragma once
// The flat entry points: plain C functions exported under their own names (managed code binds to them by
// name), and the checks every entry makes on what comes from outside before using it. Each check logs
// "<entry>: <what was wrong, with the value>" and answers false; the entry then returns 0 or does nothing.

#include <cstddef>
#include <cstdint>

#define EMULATION_ENTRY extern "C" __attribute__((visibility("default"), used))

// A managed array (its first element) must not be null.
bool CheckArray(const char* entry, const void* array, const char* what);

// length must lie in [minimum, maximum] (e.g. a ROM image against the buffer it is copied into).
bool CheckLength(const char* entry, int64_t length, int64_t minimum, int64_t maximum, const char* what);

// [address, address + length) must lie inside a memory of memorySize bytes; length 0 is accepted.
bool CheckMemoryRange(const char* entry, int64_t address, int64_t length, size_t memorySize);

// _Initialize sizes: width and height >= 0 and width x height x bytesPerPixel within 32 bits.
bool CheckStagingSize(const char* entry, int width, int height, int bytesPerPixel);

// An index (player number, mode) must lie in [0, count).
bool CheckIndex(const char* entry, int64_t value, int64_t count, const char* what);

// The machine of `game` must be initialised (by <game>_Initialize) before the entry uses it.
bool CheckInitialised(const char* entry, bool initialised, const char* game);

// A ROM image: not null, the machine initialised, and exactly `size` bytes long.
bool CheckRomImage(const char* entry, const uint8_t* data, int length, int size, bool initialised,
                   const char* game);
