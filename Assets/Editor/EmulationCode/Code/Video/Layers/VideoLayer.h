#pragma once

// One plane of a machine's video (tile map, sprite list, character map or frame memory)
// turned into 8-bit or 16-bit pixel indices. A layer draws into its own buffer when it
// has one, otherwise into the render target the machine set before rendering.

#include <cstdint>

class PaletteMapper;

class VideoLayer
{
public:
    VideoLayer() = default;
    VideoLayer(const VideoLayer&) = delete;
    VideoLayer& operator=(const VideoLayer&) = delete;
    virtual ~VideoLayer();

    // Draws the layer and returns 1, or returns 0 and draws nothing without a destination.
    virtual int Render(int scrollX, int scrollY) = 0;
    virtual void Configure() {}
    // Forgets what a caching layer last drew, so that the next Render redraws everything.
    virtual void Invalidate() {}

    // The frame buffer shared by every layer without its own buffer; set by the machine
    // before it renders its layers.
    static void SetRenderTarget(uint8_t* pixels, int pitch, int bytesPerPixel);
    static uint8_t* targetPixels;
    static int32_t targetPitch;
    static int32_t targetBytesPerPixel;

    uint8_t* pixels = nullptr;  // owned (operator new[]), or null
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 2;
    int32_t originX = 0;
    int32_t originY = 0;
    const void* source = nullptr;
    void* videoRam = nullptr;

protected:
    // The destination the layer draws into: the first byte of row `originY`, column
    // `originX`, and the distance between rows in bytes. False when there is none.
    struct Destination
    {
        uint8_t* first;
        int32_t rowBytes;
        int32_t bytesPerPixel;
    };
    bool GetDestination(Destination& out) const;
};

// A layer that converts through a palette mapper it owns: Update at the start of each
// Render, ColorBase per tile or sprite. The mapper is deleted with the layer.
class PalettedVideoLayer : public VideoLayer
{
public:
    ~PalettedVideoLayer() override;
    void SetMapper(PaletteMapper* owned);
    PaletteMapper* mapper = nullptr;
};
