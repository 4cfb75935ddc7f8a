#pragma once
// One decoded video frame as the media layer's asset reader hands it over: 32-bit BGRA pixels,
// rows of bytesPerRow bytes, and the frame's presentation time. The pixels stay the reader's and
// are valid between LockPixels and UnlockPixels.

#include <cstdint>

class VideoSampleBuffer
{
public:
    virtual ~VideoSampleBuffer() = default;
    virtual const uint8_t* LockPixels() = 0;
    virtual void UnlockPixels() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetBytesPerRow() const = 0;
};
