#pragma once
// Full-screen blits: one texture copied into another (or the back buffer) through a material's
// passes over a quad that covers the viewport.

#include "Runtime/Core/Containers/dynamic_array.h"

class GfxDevice;
class RenderTexture;
class Texture;
namespace Corva
{
class Component;
class Material;
}

typedef void (*ImageFilterCallback)(Corva::Component* component, RenderTexture* source, RenderTexture* destination);

// One "OnRenderImage" method of a script component, with its two attribute flags.
struct ImageFilter
{
    Corva::Component* component = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

// A camera's filters and the temporaries it renders into while they exist.
class ImageFilters
{
public:
    ImageFilters();
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Kept in the order of the components on their game object; equal positions in adding order.
    void AddFilter(const ImageFilter& filter);
    // Every record of that component and callback.
    void RemoveFilter(const ImageFilter& filter);
    void PrepareTarget(bool opaqueNeedsTarget, bool hdr, int antiAliasing);
    void Run(RenderTexture* destination, bool opaqueNeedsTarget, bool afterOpaque, bool directToBackBuffer, bool hdr);
    RenderTexture* SelectSource(bool opaqueNeedsTarget, int forOutput) const;

    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary; }
    RenderTexture* GetFinalTarget() const { return m_FinalTarget; }
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetNormalFilters() const { return m_NormalFilters; }

private:
    void ReleaseUnlessTemporary(RenderTexture*& texture);

    dynamic_array<ImageFilter> m_OpaqueFilters;
    dynamic_array<ImageFilter> m_NormalFilters;
    RenderTexture* m_FirstTemporary = nullptr;
    RenderTexture* m_SecondTemporary = nullptr;
    RenderTexture* m_FinalTarget = nullptr;
};

// A temporary of the current camera's viewport size from the pool, marked upright.
RenderTexture* GetTemporaryTarget(bool withDepth, bool hdr, bool linear, int antiAliasing);
// The state saved and restored around each filter run: true while a filter's callback runs.
bool IsInsideImageFilter();

// Four corners at z = 0.1 over (0..1, 0..1) in immediate mode; the texture coordinates span
// (0..u, 0..v), upside down in v when flipY is set.
void DrawFullscreenQuad(GfxDevice& device, bool flipY, float u, float v);
// Draws the source (bound as "_MainTex" when the material has it) through the material into the
// destination: every pass for pass -1, one pass for 0..count-1; any other pass logs "Invalid pass
// number for Graphics.Blit" and draws nothing. The destination becomes active when asked or when
// the active target is multisampled.
void Blit(RenderTexture* source, RenderTexture* destination, Corva::Material* material, int pass,
          bool setDestination);
// Blit with the engine's "Hidden/BlitCopy" material, all passes, destination set active.
void BlitCopyToTarget(RenderTexture* source, RenderTexture* destination);
// The same from any texture (the shell's lower-resolution target stands in as one); a null
// destination is the device's back buffer.
void BlitCopyToTarget(Texture* source, RenderTexture* destination);
// The copy material, made once; null when no copy shader exists.
Corva::Material* GetBlitCopyMaterial();
