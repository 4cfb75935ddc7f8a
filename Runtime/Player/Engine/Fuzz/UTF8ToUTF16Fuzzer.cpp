// Feeds arbitrary bytes to the UTF-8 converter with an output of exactly one unit per byte in
// its own allocation, so a write past the room is caught. A success must leave no more units
// than bytes and a failure none; the array form must agree with the plain form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Player/Engine/UTF8ToUTF16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    std::unique_ptr<uint16_t[]> out(new uint16_t[size ? size : 1]);
    int units = -1;
    const bool converted = ConvertUTF8ToUTF16(reinterpret_cast<const char*>(data), int(size), out.get(), units);
    if (units < 0 || size_t(units) > size || (!converted && units != 0))
        abort();
    dynamic_array<uint16_t> array;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ConvertUTF8StringToUTF16Array(text, array) != converted || array.size() != size_t(units))
        abort();
    for (int i = 0; i < units; ++i)
        if (array[size_t(i)] != out[size_t(i)])
            abort();
    return 0;
}
