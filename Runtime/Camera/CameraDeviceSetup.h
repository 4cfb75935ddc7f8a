#pragma once
// Device-side set-ups the camera, the GUI, the blits and the render loops share: pixel and
// full-screen orthographic projections, viewports from float rectangles and the saved device
// matrices.

#include "Runtime/Core/Math/Matrix4x4.h"

struct Rectf;
class GfxDevice;

// x and y rounded half up, width and height truncated after adding one half; then the device
// viewport (flipped against the screen for the back buffer).
void SetViewportFromFloatRect(GfxDevice& device, const Rectf& rect);
// Ortho over the rectangle with near -1 and far 100.
Matrix4x4f MakeOrthoFromRect(const Rectf& rect);
// The pixel projection of the rectangle, moved by the half-texel offset on devices that need it;
// the identity view too when asked. targetKind 1 inverts the y offset.
void SetupPixelOrthoProjection(const Rectf& rect, GfxDevice& device, bool loadIdentityView, int targetKind);
// A projection over (0..1, 0..1), nudged by half a viewport pixel on devices with the offset, and
// the identity view.
void SetupFullscreenOrtho(float nearPlane, float farPlane, bool ignoreTexelOffset, GfxDevice& device);

// The device's view, world and projection matrices; restoring sets projection, view and world.
struct SavedDeviceMatrices
{
    float view[16];
    float world[16];
    Matrix4x4f projection;
};
SavedDeviceMatrices SaveDeviceMatrices(const GfxDevice& device);
void RestoreDeviceMatrices(GfxDevice& device, const SavedDeviceMatrices& saved);
// The six planes of projection x view of the device's current matrices, in world space, into the
// device's camera clip-plane parameters ("corva_CameraWorldClipPlanes0" .. 5).
void UpdateDeviceFrustum(GfxDevice& device);
