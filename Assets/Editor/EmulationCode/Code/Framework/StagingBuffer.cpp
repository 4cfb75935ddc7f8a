/*
 * Owns one heap block of pixels and hands out checked access to it. Allocate fixes the size, and
 * the two BeginRender forms compare a render request with that size before the raw pointer goes
 * into a RenderTarget. The target only borrows the block, so a later Allocate or Release leaves
 * its pointer dangling.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"

#include <cstring>

bool StagingBuffer::Allocate(const char* entry, int newWidth, int newHeight, int newBytesPerPixel)
{
    // A second _Initialize without _Dispose would otherwise leak the first buffer.
    Release();
    // The check has to come before the multiplication below, which is done in 32 bits: 65536 x
    // 65536 would wrap to 0. A refused size leaves the object empty, because Release has already
    // run.
    if (!CheckStagingSize(entry, newWidth, newHeight, newBytesPerPixel))
        return false;
    byteCount = static_cast<uint32_t>(newWidth) * static_cast<uint32_t>(newHeight) *
                static_cast<uint32_t>(newBytesPerPixel);
    // A zero area still gets one byte, so HasBuffer answers true for it while ByteCount stays 0.
    data = new uint8_t[byteCount == 0 ? 1 : byteCount];
    if (newBytesPerPixel == 4 && byteCount != 0)
        memset(data, 0, byteCount);
    width = newWidth;
    height = newHeight;
    bytesPerPixel = newBytesPerPixel;
    return true;
}

void StagingBuffer::Release()
{
    delete[] data;
    data = nullptr;
    byteCount = 0;
    width = 0;
    height = 0;
    bytesPerPixel = 0;
}

bool StagingBuffer::BeginRender(const char* entry, int renderWidth, int renderHeight, int areaColumns,
                                int areaRows, RenderTarget& target)
{
    return BeginRenderWithRowBytes(entry, renderWidth, renderHeight, areaColumns, areaRows,
                                   renderWidth * bytesPerPixel, target);
}

bool StagingBuffer::BeginRenderWithRowBytes(const char* entry, int renderWidth, int renderHeight, int areaColumns,
                                            int areaRows, int rowBytes, RenderTarget& target)
{
    if (data == nullptr)
    {
        EmulationError("%s: refused, there is no staging buffer (call _Initialize first)", entry);
        return false;
    }
    if (renderWidth <= 0 || renderHeight <= 0 || renderWidth > width || renderHeight > height)
    {
        EmulationError("%s: refused, texture size %d x %d does not fit the %d x %d staging buffer", entry,
                       renderWidth, renderHeight, width, height);
        return false;
    }
    if (renderWidth < areaColumns || renderHeight < areaRows)
    {
        EmulationError("%s: refused, texture size %d x %d is smaller than the %d x %d frame", entry, renderWidth,
                       renderHeight, areaColumns, areaRows);
        return false;
    }
    // Both the conversion (rowBytes per row over areaRows rows) and the upload (renderWidth x renderHeight
    // pixels) must stay inside the buffer.
    const uint64_t converted = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(areaRows);
    // The product is 64 bits wide so that it cannot wrap to a small value. With a 512 x 512 RGB
    // buffer of 786432 bytes, 1536-byte rows fit for up to 512 rows.
    if (rowBytes < areaColumns * bytesPerPixel || converted > byteCount)
    {
        EmulationError("%s: refused, %d-byte rows of the %d x %d frame do not fit the %u-byte staging buffer", entry,
                       rowBytes, areaColumns, areaRows, byteCount);
        return false;
    }
    // The target is written only after the last check, so a refused call leaves the caller's
    // struct as it was.
    target.pixels = data;
    target.rowBytes = rowBytes;
    target.bytesPerPixel = bytesPerPixel;
    target.columns = areaColumns;
    target.rows = areaRows;
    return true;
}
