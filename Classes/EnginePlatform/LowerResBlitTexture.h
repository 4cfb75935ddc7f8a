#pragma once
// The texture object that stands for the shell's off-screen target when the game renders below
// the screen's size: the shell's blit gives it the target's size (and so its texel size) and maps
// its texture ID to the target's GL texture each time it draws the target onto the screen. It
// holds no data of its own, so there is nothing to load, upload or unload.

#include "Runtime/Graphics/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(int memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode) {}

    // Made from code with a runtime instance ID, reset and after-loaded as objects made from code are.
    static LowerResBlitTexture* Create(int memoryLabel);

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The target's size in pixels; the texel size follows (1 / width, 1 / height).
    void SetTargetSize(int width, int height);

private:
    int m_Width = 0;
    int m_Height = 0;
};
