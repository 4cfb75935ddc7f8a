/*
 * Resolves where a layer draws and releases what it owns. The target is static and not owned, so
 * one SetRenderTarget call redirects every layer that has no buffer. GetDestination recomputes the
 * address on each call, so origin changes apply at the next Render.
 */
#include "Assets/Editor/EmulationCode/Code/Video/Layers/VideoLayer.h"

#include "Assets/Editor/EmulationCode/Code/Video/Layers/PaletteMapper.h"

uint8_t* VideoLayer::targetPixels = nullptr;
int32_t VideoLayer::targetPitch = 0;
int32_t VideoLayer::targetBytesPerPixel = 0;

VideoLayer::~VideoLayer()
{
    delete[] pixels;
}

void VideoLayer::SetRenderTarget(uint8_t* pixelsOut, int pitch, int bpp)
{
    targetPixels = pixelsOut;
    targetPitch = pitch;
    targetBytesPerPixel = bpp;
}

bool VideoLayer::GetDestination(Destination& out) const
{
    if (pixels)
    {
        out.rowBytes = width * bytesPerPixel;
        out.bytesPerPixel = bytesPerPixel;
        out.first = pixels + static_cast<intptr_t>(originY) * out.rowBytes + static_cast<intptr_t>(originX) * bytesPerPixel;
        return true;
    }
    if (targetPixels)
    {
        // Pitch counts pixels: 8 at 2 bytes each makes 16-byte rows.
        out.rowBytes = targetPitch * targetBytesPerPixel;
        out.bytesPerPixel = targetBytesPerPixel;
        out.first = targetPixels + static_cast<intptr_t>(originY) * out.rowBytes +
                    static_cast<intptr_t>(originX) * targetBytesPerPixel;
        return true;
    }
    return false;
}

PalettedVideoLayer::~PalettedVideoLayer()
{
    delete mapper;
    mapper = nullptr;
}

void PalettedVideoLayer::SetMapper(PaletteMapper* owned)
{
    // Without this return, setting the current mapper again would delete it and keep a dangling
    // pointer.
    if (owned == mapper)
        return;
    delete mapper;
    mapper = owned;
}
