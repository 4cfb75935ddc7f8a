#pragma once
// Unicode paths arrive as UTF-16 (16-bit units ending in a zero unit) and are opened as UTF-8.

#include "Platform/Audio/KitMemory.h"

namespace AudioKit
{
// False for an unpaired surrogate.
bool Utf16ToUtf8(const char* utf16, KitVector<char>& utf8);
} // namespace AudioKit
