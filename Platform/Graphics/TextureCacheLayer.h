#pragma once
// A zero-copy texture cache: images (pixel buffers) become GL textures without a copy. Linux has
// none, so the real backend installs no layer; tests install a fake one. Results are the layer's
// error codes, 0 for success.

class TextureCacheLayer
{
public:
    virtual int CreateCache(void* glContext, void** cache) = 0;
    virtual void Flush(void* cache) = 0;
    virtual int CreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                                       unsigned internalFormat, unsigned type, void** texture) = 0;
    virtual unsigned TextureName(void* texture) = 0;
    // A pixel buffer of 32-bit BGRA pixels that GL ES can use.
    virtual void* CreatePixelBuffer(int width, int height) = 0;

protected:
    ~TextureCacheLayer() = default;
};

// Not owned; null: no texture cache (the real backend).
void SetTextureCacheLayer(TextureCacheLayer* layer);
TextureCacheLayer* GetTextureCacheLayer();
