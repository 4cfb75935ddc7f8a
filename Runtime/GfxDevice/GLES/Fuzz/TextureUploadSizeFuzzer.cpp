// Random texture shapes, face layouts, data sizes and sub-rectangles through the checks every upload
// makes before it reads texture data. The data buffer is exactly as long as the input says; whenever
// a check passes, every byte the uploaders then read (each face's chain level by level, each level
// advanced by its image size as they advance) is read here, so a check that lets too little data
// through shows as a read past the buffer.
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/TextureUploadChecks.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
int Discard(int, const char*, va_list)
{
    return 0;
}

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int Int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return static_cast<int>(value);
    }
};

// Sizes lean towards small values (small enough to have data for), now and then anything at all.
int TakeSize(Reader& in)
{
    const uint8_t choice = in.Byte();
    if (choice < 160)
        return 1 << (choice % 8);
    if (choice < 240)
        return choice % 90 - 2;
    return in.Int32();
}

volatile uint8_t g_Sink;

void Touch(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    g_Sink = sum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize)
{
    static const bool quiet = (SetConsoleOutputHook(Discard), true);
    (void)quiet;
    Reader in{input, inputSize};
    TextureUploadShape shape;
    shape.format = in.Byte() < 240 ? in.Byte() % (kTexFormatTotalCount + 2) - 1 : in.Int32();
    shape.width = TakeSize(in);
    shape.height = TakeSize(in);
    shape.depth = in.Byte() < 200 ? 1 : TakeSize(in);
    shape.mipCount = in.Byte() < 250 ? in.Byte() % 12 : in.Int32();
    shape.skipMipLevels = static_cast<int8_t>(in.Byte()) % 8;
    const int faces = in.Byte() < 128 ? 1 : 6;
    // Face strides and data sizes near what the chain needs, or anything.
    const size_t need = TextureUploadDataSize(shape);
    const uint8_t strideChoice = in.Byte();
    const int64_t faceStride = faces == 1 ? 0
                               : strideChoice < 200 ? static_cast<int64_t>(need) + static_cast<int8_t>(in.Byte()) % 9
                                                    : static_cast<int64_t>(in.Int32());
    const uint8_t sizeChoice = in.Byte();
    int64_t wanted = sizeChoice < 200 ? static_cast<int64_t>(faces - 1) * std::max<int64_t>(faceStride, 0) +
                                            static_cast<int64_t>(need) + static_cast<int8_t>(in.Byte()) % 9
                                      : static_cast<int64_t>(static_cast<uint32_t>(in.Int32()) % 4096);
    // Large shapes are checked against what they would need without allocating it.
    constexpr int64_t kMaxData = 4 << 20;
    const bool allocate = wanted >= 0 && wanted <= kMaxData;
    const size_t dataSize = allocate ? static_cast<size_t>(wanted) : static_cast<size_t>(std::max<int64_t>(wanted, 0));
    std::vector<uint8_t> buffer(allocate ? dataSize : 0);
    const uint8_t* data = buffer.data();

    if (allocate && CheckTextureUpload("Fuzz", 1, shape, data, dataSize, faces, faceStride))
    {
        for (int face = 0; face < faces; ++face)
        {
            const uint8_t* src = data + static_cast<size_t>(face) * static_cast<size_t>(faceStride);
            for (int level = 0; level < shape.mipCount; ++level)
            {
                const int w = std::max(shape.width >> level, 1);
                const int h = std::max(shape.height >> level, 1);
                const int d = std::max(shape.depth >> level, 1);
                const size_t levelSize = static_cast<size_t>(CalculateImageSize(w, h, static_cast<TextureFormat>(shape.format)));
                // Formats without a byte size read nothing, however many slices they claim.
                if (levelSize == 0)
                    continue;
                for (int slice = 0; slice < d; ++slice, src += levelSize)
                    Touch(src, levelSize);
            }
        }
    }

    // A rectangle of some level: the sub-data upload reads its image size.
    const int x = static_cast<int8_t>(in.Byte());
    const int y = static_cast<int8_t>(in.Byte());
    const int rectWidth = TakeSize(in);
    const int rectHeight = TakeSize(in);
    const int mipLevel = static_cast<int8_t>(in.Byte()) % 40;
    if (allocate && CheckTextureSubRect("Fuzz", 1, shape.format, mipLevel, x, y, rectWidth, rectHeight, data, dataSize))
        Touch(data, static_cast<size_t>(CalculateImageSize(rectWidth, rectHeight, static_cast<TextureFormat>(shape.format))));
    return 0;
}
