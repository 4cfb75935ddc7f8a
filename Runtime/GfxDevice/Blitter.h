#pragma once
// The pixel-format blitter: copies a rectangle between images of packed integer layouts,
// converting the layout and scaling by nearest or bilinear sampling. It never owns pixels.

#include <cstdint>

#include "Runtime/GfxDevice/BlitPixelFormat.h"

struct BlitImageDesc
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    BlitPixelFormat format;
    void* data = nullptr;

    BlitImageDesc() = default;
    BlitImageDesc(int32_t w, int32_t h, int32_t rowBytes, const BlitPixelFormat& layout, void* pixels)
        : width(w), height(h), pitch(rowBytes), format(layout), data(pixels)
    {
    }
};

struct BlitRect
{
    int32_t x, y, width, height;
};

// One destination row for a row converter. x values are 16.16 fixed point.
struct BlitRowJob
{
    uint8_t* dst;
    const uint8_t* src;
    const uint8_t* srcNext;
    int count;
    uint32_t xStart;
    uint32_t xStep;
    // Low 16 bits of the source y (bilinear only).
    uint32_t yFraction;
    // The last source column a sample may read (bilinear's right neighbour).
    int srcLastColumn;
};

struct Blitter;
using BlitRowConverter = void (*)(const Blitter& blitter, const BlitRowJob& job);

enum BlitType
{
    kBlitCopy = 0,
    kBlitScale = 1,
    kBlitConvert = 2,
    kBlitConvertScale = 3,
    kBlitBilinear = 5,
};

struct BlitChannelShift
{
    uint8_t left = 0;
    uint8_t right = 0;
    uint32_t mask = 0;
};

struct Blitter
{
    // allowSpecialised false forces the generic converters (to compare the two paths).
    Blitter(const BlitPixelFormat& dstFormat, const BlitPixelFormat& srcFormat, int type, bool allowSpecialised = true);

    BlitChannelShift red, green, blue, alpha, luminance;
    uint32_t orValue = 0;
    BlitPixelFormat dst;
    BlitPixelFormat src;
    int type;
    BlitRowConverter converter = nullptr;
    // Alpha widened by bit replication: the destination alpha bits for each source alpha value.
    bool replicateAlpha = false;
    uint8_t srcAlphaLow = 0;
    uint32_t srcAlphaValues = 0;
    uint32_t alphaTable[256];
};

// mode 0: no scaling (the common top-left area); 1: nearest when the sizes differ; 2: bilinear
// when the sizes differ and the layouts are equal, nearest otherwise.
void BlitImage(const BlitImageDesc& dst, const BlitImageDesc& src, int mode);
void BlitImage(const BlitImageDesc& dst, const BlitImageDesc& src, int mode, bool allowSpecialised);
// All of src into dst with its top-left at (x, y), clipped to dst, without scaling.
void BlitImageRect(const BlitImageDesc& dst, int x, int y, const BlitImageDesc& src);
// 1 and the overlap (inclusive edges), or 0 when the rectangles do not meet.
int IntersectBlitRects(BlitRect& out, const BlitRect& a, const BlitRect& b);

// (trunc(i 0.114), trunc(i 0.587), trunc(i 0.299), 0): blue, green and red weights.
struct LuminanceWeight
{
    uint8_t first, second, third, unused;
};
const LuminanceWeight* GetLuminanceWeightTable();

// Index in the six specialised layouts (RGB332, RGB565, RGB888, ARGB1555, ARGB4444, ARGB8888), or -1.
int FindSpecialisedBlitFormat(const BlitPixelFormat& format);
const BlitPixelFormat& GetSpecialisedBlitFormat(int index);
