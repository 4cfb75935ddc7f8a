#pragma once
// The global shader keywords that select how a light's shadows are received: one shadow mode
// (off, depth map, screen-space texture or cube map) plus the soft, split-sphere and native
// comparison variants, set before each light is drawn; and the two device tests the render loops
// use to decide how shadows are produced.

// Keyword indices of the global keyword set and the property ID of "_ShadowProjectionParams".
struct ShadowKeywordIndices
{
    int off;
    int depth;
    int screen;
    int cube;
    int soft;
    int splitSpheres;
    int native;
    int shadowProjectionParams;
};

// Resolves the names on first call (the engine calls it at start-up); later calls return the same.
const ShadowKeywordIndices& GetShadowKeywordIndices();

// "SHADOWS_OFF" on, the other six off.
void SetShadowsOffKeywords();
// lightType: 0 spot, 1 directional, 2 point; shadowType: 0 none, 1 hard, 2 soft.
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softShadowsEnabled);
// The device can render depth shadow maps of every light type.
bool SupportsDepthTextureShadows();
// The device allows soft shadows and the current quality level asks for them within a distance.
bool UseSoftShadows();
