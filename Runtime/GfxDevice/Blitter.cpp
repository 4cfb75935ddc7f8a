/*
 * Copies, converts and scales images one destination row at a time. BlitImage checks both
 * descriptors, derives a blit type from formats, sizes and mode, then either copies rows directly
 * or builds a Blitter and passes its converter one BlitRowJob per row. The Blitter constructor
 * turns channel masks into shifts and chooses between specialised and generic converters.
 * BlitImageRect clips first and then uses BlitImage without scaling. The luminance and
 * specialised-layout tables are shared globals filled once, so read them through their accessor
 * functions.
 */
#include "Runtime/GfxDevice/Blitter.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/BlitConverters.h"

namespace
{
// Built once, whichever thread blits first.
std::once_flag g_LuminanceOnce;
LuminanceWeight g_LuminanceTable[256];

std::once_flag g_SpecialisedOnce;
BlitPixelFormat g_Specialised[6];

// The position of each layout is its index in the converter tables, so reordering needs the same
// change in kFormats and kBilinear.
void BuildSpecialisedFormats()
{
    g_Specialised[0] = BlitPixelFormat(8, 0xE0, 0x1C, 0x03, 0);
    g_Specialised[1] = BlitPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    g_Specialised[2] = BlitPixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0);
    g_Specialised[3] = BlitPixelFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
    g_Specialised[4] = BlitPixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    g_Specialised[5] = BlitPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
}

// The highest set bit's position plus one, or 0 for an empty mask, which must not reach the clz
// builtin. 0x07E0 gives 11.
int BitLength(uint32_t mask) { return mask ? 32 - __builtin_clz(mask) : 0; }

// Lines up the top bits of the two masks, so at most one of left and right is non-zero. Green from
// 0xFF00 to 0x07E0 has tops 15 and 10, giving right = 5 and mask 0x07E0. If either mask is empty,
// the result keeps a zero mask.
BlitChannelShift MakeShift(uint32_t srcMask, uint32_t dstMask)
{
    BlitChannelShift c;
    if (!srcMask || !dstMask)
        return c;
    const int d = (31 - __builtin_clz(dstMask)) - (31 - __builtin_clz(srcMask));
    c.left = (uint8_t)std::max(d, 0);
    c.right = (uint8_t)std::max(-d, 0);
    c.mask = dstMask & ((srcMask >> c.right) << c.left);
    return c;
}

// A source channel brought to 8 bits with its top bit at bit 7.
BlitChannelShift MakeShiftTo8(uint32_t srcMask)
{
    BlitChannelShift c;
    if (!srcMask)
        return c;
    // For 0x07E0 the shift is 8 - 11 = -3, so right is 3 and the mask is 0xFC.
    const int shift = 8 - BitLength(srcMask);
    c.left = (uint8_t)std::max(shift, 0);
    c.right = (uint8_t)std::max(-shift, 0);
    c.mask = ((srcMask >> c.right) << c.left) & 0xFF;
    return c;
}

// The run-time counterpart of Replicate. from must be at least 1 or the loop would not end. Going
// from 5 to 8 bits, 0x15 is repeated to ten bits and shifted right by 2, giving 0xAD. The 64-bit
// accumulator leaves room for the surplus bits.
uint32_t ReplicateBits(uint32_t value, int from, int to)
{
    uint64_t out = 0;
    int filled = 0;
    while (filled < to)
    {
        out = (out << from) | value;
        filled += from;
    }
    return (uint32_t)(out >> (filled - to));
}

void LogBlitError(const std::string& message)
{
    LogEngineMessage(message, 0, __FILE__, __LINE__, kLogModeError, 0, 0);
}

// Refuses descriptors that would make the blit read or write outside their pixels.
bool IsUsable(const BlitImageDesc& image, const char* which)
{
    // Empty images and null data are refused silently; only a short pitch is logged.
    if (image.width <= 0 || image.height <= 0 || !image.data)
        return false;
    // The product is formed in 64 bits so a large width cannot overflow. A negative pitch also
    // fails the test below.
    const int64_t rowBytes = (int64_t)image.width * image.format.GetBytesPerPixel();
    if ((int64_t)image.pitch < rowBytes)
    {
        LogBlitError(std::string("BlitImage: the ") + which + " pitch of " + std::to_string(image.pitch) +
                     " bytes is smaller than its row of " + std::to_string(rowBytes) + " bytes");
        return false;
    }
    return true;
}

uint8_t* RowAt(const BlitImageDesc& image, int row) { return (uint8_t*)image.data + (size_t)row * (size_t)image.pitch; }

// Nearest: centred steps. Bilinear: centred when shrinking, end to end when enlarging.
void ScaleStep(int src, int dst, bool bilinear, uint32_t& start, uint32_t& step)
{
    if (!bilinear)
    {
        // Enlarging 2 to 4 gives step 0x8000 and start 0x4000, which reads 0, 0, 1, 1.
        step = (uint32_t)(((uint64_t)src << 16) / (uint64_t)dst);
        start = step / 2;
    }
    else if (dst < src)
    {
        // Whole coordinates are sample centres here, hence the half taken off. Shrinking 4 to 2
        // samples at 0.5 and 2.5, blending pairs 0-1 and 2-3. The step is at least 0x10000, so
        // start cannot drop below zero.
        step = (uint32_t)(((uint64_t)src << 16) / (uint64_t)dst);
        start = step / 2 - 0x8000;
    }
    else
    {
        // The first and last outputs land on the first and last source samples: 2 to 3 samples at
        // 0, 0.5 and 1. A single output would divide by zero without the guard.
        step = (uint32_t)(((uint64_t)(src - 1) << 16) / (uint64_t)(dst > 1 ? dst - 1 : 1));
        start = 0;
    }
}
}

const LuminanceWeight* GetLuminanceWeightTable()
{
    std::call_once(g_LuminanceOnce, [] {
        // Each product is truncated, so entry 255 is (29, 149, 76).
        for (int i = 0; i < 256; ++i)
            g_LuminanceTable[i] = {(uint8_t)(int)((float)i * 0.114f), (uint8_t)(int)((float)i * 0.587f),
                                   (uint8_t)(int)((float)i * 0.299f), 0};
    });
    return g_LuminanceTable;
}

int FindSpecialisedBlitFormat(const BlitPixelFormat& format)
{
    std::call_once(g_SpecialisedOnce, &BuildSpecialisedFormats);
    for (int i = 0; i < 6; ++i)
        if (BlitFormatsEqual(format, g_Specialised[i]))
            return i;
    return -1;
}

// The index is not checked and must be 0 to 5. The reference points into the shared table.
const BlitPixelFormat& GetSpecialisedBlitFormat(int index)
{
    std::call_once(g_SpecialisedOnce, &BuildSpecialisedFormats);
    return g_Specialised[index];
}

Blitter::Blitter(const BlitPixelFormat& dstFormat, const BlitPixelFormat& srcFormat, int blitType,
                 bool allowSpecialised)
    : dst(dstFormat), src(srcFormat), type(blitType)
{
    const int srcIndex = FindSpecialisedBlitFormat(srcFormat);
    const int dstIndex = FindSpecialisedBlitFormat(dstFormat);
    const bool srcLum = srcFormat.IsLuminance(), dstLum = dstFormat.IsLuminance();
    // A luminance source keeps its value in blueMask, so feeding all three colours from it
    // produces grey.
    const uint32_t sr = srcLum ? srcFormat.blueMask : srcFormat.redMask;
    const uint32_t sg = srcLum ? srcFormat.blueMask : srcFormat.greenMask;
    const uint32_t sb = srcFormat.blueMask;
    if (dstLum)
    {
        // For a luminance destination the colours are first brought to 8 bits; the luminance shift
        // then places an 8-bit result in the destination. A mask of 0xFFFF gives left = 8 and mask
        // 0xFF00.
        red = MakeShiftTo8(sr);
        green = MakeShiftTo8(sg);
        blue = MakeShiftTo8(sb);
        const int shift = BitLength(dstFormat.blueMask) - 8;
        luminance.left = (uint8_t)std::max(shift, 0);
        luminance.right = (uint8_t)std::max(-shift, 0);
        luminance.mask = dstFormat.blueMask & ((0xFFu >> luminance.right) << luminance.left);
    }
    else
    {
        red = MakeShift(sr, dstFormat.redMask);
        green = MakeShift(sg, dstFormat.greenMask);
        blue = MakeShift(sb, dstFormat.blueMask);
    }
    alpha = MakeShift(srcFormat.alphaMask, dstFormat.alphaMask);
    // Without source alpha, all destination alpha bits are set, making the pixel opaque.
    orValue = srcFormat.alphaMask == 0 ? dstFormat.alphaMask : 0;

    // Widening alpha fills the low bits by replication, so opaque stays opaque.
    const int srcAlphaWidth = srcFormat.widths[kBlitSlotAlpha], dstAlphaWidth = dstFormat.widths[kBlitSlotAlpha];
    // The table has 256 entries, hence the 8-bit limit. The last test requires the stored width to
    // agree with the mask itself.
    if (srcFormat.alphaMask && dstFormat.alphaMask && srcAlphaWidth < dstAlphaWidth && srcAlphaWidth <= 8 &&
        srcAlphaWidth == BitLength(srcFormat.alphaMask >> __builtin_ctz(srcFormat.alphaMask)))
    {
        replicateAlpha = true;
        srcAlphaLow = (uint8_t)__builtin_ctz(srcFormat.alphaMask);
        srcAlphaValues = (1u << srcAlphaWidth) - 1;
        const int dstLow = __builtin_ctz(dstFormat.alphaMask);
        // One-bit alpha going to 0xFF000000 maps 0 to 0 and 1 to 0xFF000000. The table is filled
        // only in this branch, so replicateAlpha must be tested before reading it.
        for (uint32_t a = 0; a < 256; ++a)
            alphaTable[a] = a < (1u << srcAlphaWidth)
                                ? (ReplicateBits(a, srcAlphaWidth, dstAlphaWidth) << dstLow) & dstFormat.alphaMask
                                : 0;
    }

    // Layouts of 40 bits or more leave converter null, and BlitImage then returns without drawing.
    if (srcFormat.GetBitsPerPixel() >= 40 || dstFormat.GetBitsPerPixel() >= 40)
        return;
    const bool specialised = allowSpecialised && srcIndex >= 0 && dstIndex >= 0;
    switch (blitType)
    {
    case kBlitScale: converter = BlitDetail::GetGenericNearestCopy(srcFormat.GetBytesPerPixel(), srcLum); break;
    case kBlitConvert:
    case kBlitConvertScale:
        // Equal indices take the generic path because the specialised table holds null for them.
        if (specialised && srcIndex != dstIndex)
            converter = BlitDetail::GetSpecialisedConvert(srcIndex, dstIndex, blitType == kBlitConvertScale);
        else
            converter = BlitDetail::GetGenericConvert(srcFormat.GetBytesPerPixel(), dstFormat.GetBytesPerPixel(),
                                                      dstLum, blitType == kBlitConvertScale);
        break;
    case kBlitBilinear:
        // Index 0 has no specialised bilinear converter. BlitImage uses this type only for equal
        // layouts, so the source index alone selects it.
        if (specialised && srcIndex > 0)
            converter = BlitDetail::GetSpecialisedBilinear(srcIndex);
        else
            converter = BlitDetail::GetGenericBilinear(srcFormat.GetBytesPerPixel(), srcLum);
        break;
    default: break;
    }
}

void BlitImage(const BlitImageDesc& dst, const BlitImageDesc& src, int mode) { BlitImage(dst, src, mode, true); }

void BlitImage(const BlitImageDesc& dst, const BlitImageDesc& src, int mode, bool allowSpecialised)
{
    // The result is not needed here; the call makes sure the table is filled before a converter
    // runs.
    GetLuminanceWeightTable();
    if (!IsUsable(dst, "destination") || !IsUsable(src, "source"))
        return;
    const bool sizesDiffer = dst.width != src.width || dst.height != src.height;
    int type = 0;
    if (!BlitFormatsEqual(dst.format, src.format))
        type |= kBlitConvert;
    if ((mode == 1 || mode == 2) && sizesDiffer)
        type |= kBlitScale;
    // Scale is already set at this point, so 1 | 4 makes kBlitBilinear. With differing layouts,
    // mode 2 stays at kBlitConvertScale, which samples nearest.
    if (mode == 2 && sizesDiffer && !(type & kBlitConvert))
        type |= 4;

    const int rows = std::min(dst.height, src.height);
    if (type == kBlitCopy)
    {
        // This path moves whole pixels without looking at channels, so it comes before the integer
        // check and also serves float layouts.
        const size_t rowBytes = (size_t)dst.format.GetBytesPerPixel() * (size_t)std::min(dst.width, src.width);
        for (int y = 0; y < rows; ++y)
            std::memcpy(RowAt(dst, y), RowAt(src, y), rowBytes);
        return;
    }
    if (!dst.format.IsInteger() || !src.format.IsInteger())
    {
        LogBlitError("Float blitting is not supported in the standalone player");
        return;
    }
    const Blitter blitter(dst.format, src.format, type, allowSpecialised);
    if (!blitter.converter)
        return;

    BlitRowJob job{};
    job.srcLastColumn = src.width - 1;
    if (!(type & kBlitScale))
    {
        job.count = std::min(dst.width, src.width);
        for (int y = 0; y < rows; ++y)
        {
            job.dst = RowAt(dst, y);
            // Nothing is blended vertically here, so both row pointers name the same row.
            job.src = job.srcNext = RowAt(src, y);
            blitter.converter(blitter, job);
        }
        return;
    }
    const bool bilinear = type == kBlitBilinear;
    uint32_t yStart, yStep;
    ScaleStep(src.width, dst.width, bilinear, job.xStart, job.xStep);
    // Each axis is worked out separately, so one may shrink while the other grows.
    ScaleStep(src.height, dst.height, bilinear, yStart, yStep);
    job.count = dst.width;
    for (int i = 0; i < dst.height; ++i)
    {
        const uint32_t y = yStart + (uint32_t)i * yStep;
        const int row = std::min((int)(y >> 16), src.height - 1);
        job.dst = RowAt(dst, i);
        job.src = RowAt(src, row);
        // The last row blends with itself instead of reading below the image. Growing 2 rows to 3
        // takes rows 0, 0, 1 with fractions 0, 0x8000, 0.
        job.srcNext = RowAt(src, row + 1 < src.height ? row + 1 : row);
        job.yFraction = y & 0xFFFF;
        blitter.converter(blitter, job);
    }
}

int IntersectBlitRects(BlitRect& out, const BlitRect& a, const BlitRect& b)
{
    // 64-bit edges: a far position or a huge width cannot wrap around.
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    // Edges are inclusive, hence the -1. {0, 0, 10, 10} and {-3, 2, 5, 5} meet in columns 0 to 1
    // and rows 2 to 6, giving {0, 2, 2, 5}. Rectangles that merely touch return 0 and leave out
    // unchanged.
    const int64_t right = std::min<int64_t>((int64_t)a.x + a.width - 1, (int64_t)b.x + b.width - 1);
    const int64_t bottom = std::min<int64_t>((int64_t)a.y + a.height - 1, (int64_t)b.y + b.height - 1);
    if (right < left || bottom < top)
        return 0;
    out = {(int32_t)left, (int32_t)top, (int32_t)(right - left + 1), (int32_t)(bottom - top + 1)};
    return 1;
}

void BlitImageRect(const BlitImageDesc& dst, int x, int y, const BlitImageDesc& src)
{
    if (!IsUsable(dst, "destination") || !IsUsable(src, "source"))
        return;
    BlitRect overlap;
    if (!IntersectBlitRects(overlap, {0, 0, dst.width, dst.height}, {x, y, src.width, src.height}))
        return;
    // The overlap is in destination coordinates; subtracting the placement gives the source
    // position. With x = -3 and an overlap starting at 0, copying starts at source column 3.
    const int srcX = overlap.x - x, srcY = overlap.y - y;
    // The parts keep their parents' pitch, so stepping a row still moves by a full row of the
    // whole image.
    BlitImageDesc dstPart(overlap.width, overlap.height, dst.pitch, dst.format,
                          RowAt(dst, overlap.y) + (size_t)overlap.x * dst.format.GetBytesPerPixel());
    BlitImageDesc srcPart(overlap.width, overlap.height, src.pitch, src.format,
                          RowAt(src, srcY) + (size_t)srcX * src.format.GetBytesPerPixel());
    BlitImage(dstPart, srcPart, 0);
}
