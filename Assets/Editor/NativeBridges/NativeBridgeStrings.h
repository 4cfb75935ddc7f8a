#pragma once
// Texts across the bridges' entry points: a null text from managed code reads as the empty one, and
// a string result is a C-heap copy, which the managed marshalling frees after copying it.

#include <cstdlib>
#include <cstring>
#include <string>

namespace NativeBridgeStrings
{
inline std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Null when the heap is exhausted, which managed code reads as a null string.
inline char* CopyForManaged(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
} // namespace NativeBridgeStrings
