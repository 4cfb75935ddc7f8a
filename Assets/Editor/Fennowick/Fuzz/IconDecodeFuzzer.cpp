// Product-list icons of any bytes: the PNG and JPEG decoders under the icon's pixel cap. The
// libFuzzer run's allocation limit (run-fuzzers) shows that no header's claim is allocated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Assets/Editor/Fennowick/IconDownloader.h"
#include "Assets/Editor/Fennowick/ProductData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const auto icon = IconDownloader::DecodeIcon(bytes, error);
    if (icon && icon->rgba.size() != size_t(icon->width) * size_t(icon->height) * 4)
        __builtin_trap();
    return 0;
}
