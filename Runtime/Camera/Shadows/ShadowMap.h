#pragma once
// One light's shadow map for one camera: a temporary depth render texture (a colour cube map for
// point lights) holding the casters as the light sees them, and the matrices from world space
// into it. Directional lights pack up to four cascades into one map.

struct ActiveLight;
struct MinMaxAABB;
struct ShadowRenderContext;
class Matrix4x4f;
class RenderTexture;
struct Vector4f;

// Null when nothing is to be drawn (no receivers, no casters, no cube maps for a point light, a
// map that cannot be made or that shrinks below 5 pixels); the light then draws without shadows.
// Otherwise the map, taken from the temporary pool: the caller gives it back after use.
// outWorldToShadow[i] maps world space into cascade i's part of the map.
RenderTexture* RenderShadowMap(ShadowRenderContext& context, const ActiveLight& light,
                               const MinMaxAABB& receiverBounds, Matrix4x4f outWorldToShadow[4]);

// The receivers' cascade values; matrix 0 is the render loop's to set.
void SetCascadeShaderParams(const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                            const Vector4f splitSpheres[4]);

class Matrix4x4f;
struct Vector3f;
// The view of cube face 0..5 of a point light's map: rows right, up and minus forward of the face,
// after a translation by minus the light position.
void GetPointShadowFaceView(int face, const Vector3f& lightPosition, Matrix4x4f& outView);
