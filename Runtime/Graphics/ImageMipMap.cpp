/*
 * Builds a mip chain in place, reading each level to write the next directly behind it, so the
 * caller's block must already have room for the whole chain. Flat levels need one filtered blit.
 * Volume levels blit two source slices, one into the output and one into a scratch slice, and then
 * average the pair.
 */
#include "Runtime/Graphics/ImageMipMap.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/ImageReference.h"

#include <algorithm>
#include <climits>

void CreateMipMap(uint8_t* data, int width, int height, int depth, TextureFormat format)
{
    if (data == nullptr || !IsPlainTextureFormat(format) || width < 1 || height < 1 || depth < 1)
        return;
    const int bpp = GetBytesFromTextureFormat(format);
    // The level must be addressable in int rows and pointer offsets.
    if (static_cast<int64_t>(width) * bpp > INT_MAX ||
        static_cast<int64_t>(width) * height * depth * bpp > static_cast<int64_t>(PTRDIFF_MAX / 2))
        return;

    uint8_t* scratch = nullptr;
    uint8_t* level = data;
    const int levels = CalculateMipMapCount3D(width, height, depth);
    for (int i = 0; i < levels - 1; ++i)
    {
        const int64_t sliceBytes = static_cast<int64_t>(bpp) * width * height;
        // For 8 x 8 x 4 at four bytes a pixel, a slice is 256 bytes and the next level starts 1024
        // bytes on.
        uint8_t* next = level + sliceBytes * depth;
        // Halves round down and stop at 1, so 5 x 3 becomes 2 x 1, then 1 x 1.
        const int nextWidth = std::max(width / 2, 1);
        const int nextHeight = std::max(height / 2, 1);
        const int nextDepth = std::max(depth / 2, 1);
        const int nextSliceBytes = bpp * nextWidth * nextHeight;
        if (depth < 2)
        {
            ImageReference(nextWidth, nextHeight, bpp * nextWidth, format, next)
                .BlitImage(ImageReference(width, height, bpp * width, format, level), ImageReference::kBlitModeFiltered);
        }
        else
        {
            // One scratch block, sized for the first (largest) output slice, serves every slice.
            if (scratch == nullptr)
                scratch = static_cast<uint8_t*>(
                    MallocWithLabel(static_cast<size_t>(bpp) + nextSliceBytes, 16, kMemTexture, 0, __FILE__, __LINE__));
            const ImageReference half(nextWidth, nextHeight, bpp * nextWidth, format, scratch);
            // With depth at least 2, slice 2v + 1 always exists. An odd depth leaves its last
            // slice unread: depth 5 gives two slices, from 0 and 1, then 2 and 3.
            for (int v = 0; v < nextDepth; ++v)
            {
                uint8_t* outSlice = next + static_cast<int64_t>(v) * nextSliceBytes;
                const ImageReference out(nextWidth, nextHeight, bpp * nextWidth, format, outSlice);
                out.BlitImage(ImageReference(width, height, bpp * width, format, level + sliceBytes * (2 * v)),
                              ImageReference::kBlitModeFiltered);
                half.BlitImage(ImageReference(width, height, bpp * width, format, level + sliceBytes * (2 * v + 1)),
                               ImageReference::kBlitModeFiltered);
                // The sum is formed as an int, so it cannot wrap, and the half is dropped: 200 and
                // 101 give 150.
                for (int b = 0; b < nextSliceBytes; ++b)
                    outSlice[b] = static_cast<uint8_t>((outSlice[b] + scratch[b]) >> 1);
            }
        }
        level = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    // Still null when no level had depth, as for a flat image.
    if (scratch != nullptr)
        FreeWithLabel(scratch, kMemTexture);
}
