#pragma once
// Full-screen blits: one texture copied into another (or the back buffer) through a material's
// passes over a quad that covers the viewport.

class GfxDevice;
class RenderTexture;
namespace Corva
{
class Material;
}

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
// The copy material, made once; null when no copy shader exists.
Corva::Material* GetBlitCopyMaterial();
