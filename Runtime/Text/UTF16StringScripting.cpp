// The managed side of UTF16String: borrowing a managed string's characters and making one.
#include <cstring>

#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Text/UTF16String.h"

void UTF16String::BorrowString(MonoString* string)
{
    // Frees an owned block before the pointer is overwritten, and leaves the value empty for the
    // two early returns below.
    Release();
    if (string == nullptr)
        return;
    const int count = mono_string_length(string);
    if (count <= 0)
        return;
    text = reinterpret_cast<uint16_t*>(mono_string_chars(string));
    length = count;
    // The characters lie inside the managed object, so Release must not hand them to
    // FreeWithLabel.
    owns = false;
}

MonoString* UTF16String::GetScriptingString() const
{
    if (text == nullptr || length <= 0)
        return nullptr;
    // The runtime wants a terminated string.
    uint16_t* terminated = static_cast<uint16_t*>(
        MallocWithLabel(((size_t)length + 1) * sizeof(uint16_t), 16, kMemUTF16String, 0, __FILE__, __LINE__));
    // A text of 3 units takes a block of 4, 8 bytes, with the zero in the last one.
    std::memcpy(terminated, text, (size_t)length * sizeof(uint16_t));
    terminated[length] = 0;
    MonoString* string = CreateScriptingStringFromUTF16(terminated);
    FreeWithLabel(terminated, kMemUTF16String);
    return string;
}
