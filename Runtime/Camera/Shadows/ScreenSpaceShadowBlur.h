#pragma once
// Soft shadows of directional lights, blurred in screen space: the shadow term collected for every
// visible pixel is filtered with an eight-tap Poisson kernel whose radius follows the light's
// softness and the screen size. The blurred texture replaces the collected one.

class RenderTexture;

// The eight kernel offsets in units of the kernel radius (x, y).
constexpr int kShadowBlurTapCount = 8;
extern const float kShadowBlurPoissonOffsets[kShadowBlurTapCount][2];

// Returns a new temporary texture of screen size holding the blurred shadow term; the collected one
// goes back to the temporary pool. Without a usable blur shader (warned about once) the collected
// texture comes back unchanged, as it does when no temporary texture can be had.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* collected, float farClip, float softness,
                                      float softnessFade);
