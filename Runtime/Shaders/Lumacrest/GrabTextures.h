#pragma once
// Grab passes: the screen behind the camera's rectangle copied into a temporary render texture and
// published as a global texture. An unnamed grab takes a new texture each time (the previous one
// goes back to the pool); a named grab copies once per camera render and is reused after that.
// The textures are the frame's until ReleaseGrabTextures.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class RenderTexture;

namespace Lumacrest
{
// What a grab needs of the camera being rendered; the camera layer installs the source.
struct GrabPassCamera
{
    // The camera's pixel rect and its screen viewport, unrounded.
    Rectf pixelRect;
    Rectf screenViewportRect;
    Matrix4x4f projection;
    bool usingHDR = false;
};
// False without a current camera.
typedef bool (*GrabPassCameraSource)(GrabPassCamera& out);
void SetGrabPassCameraSource(GrabPassCameraSource source);

// The grab of a pass whose grab texture name is nameID (-1 unnamed: published as "_GrabTexture").
void ApplyGrabPass(int nameID);
// Gives the unnamed and every named grab texture back to the temporary pool.
void ReleaseGrabTextures();
// Drops them without giving anything back, for after the pool itself was emptied.
void ForgetGrabTextures();

// The textures held now, for the render loop's checks and tests.
RenderTexture* GetUnnamedGrabTexture();
int GetNamedGrabTextureCount();
RenderTexture* GetNamedGrabTexture(int nameID);
} // namespace Lumacrest
