// Feeds arbitrary bytes to the UTF-8 converter with an output of exactly one unit per byte that
// ends where its buffer ends, so a write past the room is caught. A success must leave no more units
// than bytes and a failure none; the array form must agree with the plain form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Player/Engine/UTF8ToUTF16.h"

namespace
{
constexpr size_t kMaxInput = 1 << 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The output has exactly one unit per byte, at the end of a buffer the sanitizer guards.
    if (size > kMaxInput)
        return 0;
    static std::unique_ptr<uint16_t[]> buffer(new uint16_t[kMaxInput]);
    uint16_t* out = buffer.get() + (kMaxInput - size);
    int units = -1;
    const bool converted = ConvertUTF8ToUTF16(reinterpret_cast<const char*>(data), int(size), out, units);
    if (units < 0 || size_t(units) > size || (!converted && units != 0))
        abort();
    // Kept across runs so their storage is reused.
    static dynamic_array<uint16_t> array;
    static std::string text;
    text.assign(reinterpret_cast<const char*>(data), size);
    if (ConvertUTF8StringToUTF16Array(text, array) != converted || array.size() != size_t(units))
        abort();
    for (int i = 0; i < units; ++i)
        if (array[size_t(i)] != out[size_t(i)])
            abort();
    return 0;
}
