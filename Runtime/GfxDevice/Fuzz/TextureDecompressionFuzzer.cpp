// Random formats, level and destination sizes and compressed bytes through the software decoder,
// with the source and destination sized exactly as the input says, so any read or write past
// either is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/TextureDecompression.h"

namespace
{
int Discard(int, const char*, va_list)
{
    return 0;
}

// Sizes lean towards the small powers of two the decoders accept, with some of anything else.
int TakeSize(uint8_t choice)
{
    if (choice < 128)
        return 1 << (choice % 9);
    if (choice < 240)
        return choice % 70;
    return -static_cast<int>(choice % 4);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (SetConsoleOutputHook(Discard), true);
    (void)quiet;
    if (size < 5)
        return 0;
    // Mostly the decodable formats, now and then any number.
    static const int kFormats[] = {30, 31, 32, 33, 45, 46, 47};
    const int format = data[0] < 200 ? kFormats[data[0] % 7] : data[0] - 200;
    const int width = TakeSize(data[1]);
    const int height = TakeSize(data[2]);
    // The destination is the level's size, or a little more or less than it.
    const int dstWidth = width + static_cast<int8_t>(data[3]) % 5;
    const int dstHeight = height + static_cast<int8_t>(data[4]) % 5;
    const size_t pixels = dstWidth > 0 && dstHeight > 0 ? static_cast<size_t>(dstWidth) * dstHeight : 0;
    std::vector<uint8_t> dst(pixels * 4);
    const std::vector<uint8_t> src(data + 5, data + size);
    DecompressNativeTextureFormatWithMipLevel(format, width, height, 0, src.empty() ? nullptr : src.data(), src.size(),
                                              dstWidth, dstHeight, dst.data());
    return 0;
}
