#pragma once
// The per-game pixel buffer that _Render converts the emulated frame into before uploading it to the
// caller's texture: width x height pixels of 3 bytes (R, G, B) or 4 (R, G, B, A).

#include <cstdint>

// The part of the staging buffer a machine converts its frame into: rows of rowBytes bytes, starting at
// the buffer's first byte, at least `columns` x `rows` pixels.
struct RenderTarget
{
    uint8_t* pixels;
    int rowBytes;
    int bytesPerPixel;
    int columns;
    int rows;
};

class StagingBuffer
{
public:
    StagingBuffer() = default;
    ~StagingBuffer() { Release(); }
    StagingBuffer(const StagingBuffer&) = delete;
    StagingBuffer& operator=(const StagingBuffer&) = delete;

    // Allocates width x height pixels (frees any earlier buffer first). RGBA buffers are zeroed, RGB ones
    // are not. A negative size or one beyond 32 bits is refused with a logged error naming `entry`.
    bool Allocate(const char* entry, int width, int height, int bytesPerPixel);
    void Release();

    // Checks a _Render call's width and height: they must fit the buffer and cover the area the machine
    // converts (areaColumns x areaRows). On success fills `target` with rows of width x bytesPerPixel
    // bytes; otherwise logs "<entry>: ..." and answers false.
    bool BeginRender(const char* entry, int width, int height, int areaColumns, int areaRows,
                     RenderTarget& target);
    // As BeginRender, with a fixed row length (Quendal's 1536-byte rows) instead of width x bytesPerPixel.
    bool BeginRenderWithRowBytes(const char* entry, int width, int height, int areaColumns, int areaRows,
                                 int rowBytes, RenderTarget& target);

    uint8_t* Data() const { return data; }
    int Width() const { return width; }
    int Height() const { return height; }
    int BytesPerPixel() const { return bytesPerPixel; }
    uint32_t ByteCount() const { return byteCount; }
    bool HasBuffer() const { return data != nullptr; }

private:
    uint8_t* data = nullptr;
    uint32_t byteCount = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
};
