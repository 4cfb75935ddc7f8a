// Random layouts, sizes, pitches and modes through BlitImage and BlitImageRect, over buffers
// sized from the fuzzer's own descriptors.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/Blitter.h"
#include "Runtime/GfxDevice/PixelFormatLayout.h"

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;
    template <class T>
    T Take()
    {
        T value{};
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

BlitPixelFormat TakeFormat(Reader& in)
{
    const uint8_t choice = in.Take<uint8_t>();
    if (choice < 128)
        return GetBlitPixelFormatForTextureFormat(choice % 16);
    static const uint32_t kBits[] = {8, 16, 24, 32, 40, 0, 7, 64};
    const uint32_t bits = kBits[choice % 8];
    const uint32_t flags = in.Take<uint8_t>() & 1 ? uint32_t(kBlitLuminance) : 0u;
    BlitPixelFormat format(bits, in.Take<uint32_t>(), in.Take<uint32_t>(), in.Take<uint32_t>(), in.Take<uint32_t>(),
                           flags);
    if (choice & 0x40)
        format.flagsAndBits ^= in.Take<uint32_t>();
    return format;
}

struct FuzzImage
{
    std::vector<uint8_t> pixels;
    BlitImageDesc desc;
};

FuzzImage TakeImage(Reader& in)
{
    FuzzImage image;
    const BlitPixelFormat format = TakeFormat(in);
    const int width = (int8_t)in.Take<uint8_t>() % 70;
    const int height = (int8_t)in.Take<uint8_t>() % 70;
    const int bytes = format.GetBytesPerPixel();
    const int pitch = width * bytes + (int8_t)in.Take<uint8_t>() % 9;
    // Room for what a sound blit may touch: height rows of the stated pitch.
    if (width > 0 && height > 0 && pitch >= width * bytes)
        image.pixels.resize((size_t)height * (size_t)pitch);
    image.desc = BlitImageDesc(width, height, pitch, format, image.pixels.empty() ? nullptr : image.pixels.data());
    return image;
}
}

// Refused descriptors log a line each; keep them off the console so the fuzzer runs fast.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    FuzzImage dst = TakeImage(in), src = TakeImage(in);
    const uint8_t mode = in.Take<uint8_t>();
    if (mode & 0x80)
        BlitImageRect(dst.desc, in.Take<int32_t>(), in.Take<int32_t>(), src.desc);
    else
        BlitImage(dst.desc, src.desc, mode % 4, (mode & 0x40) == 0);
    return 0;
}
