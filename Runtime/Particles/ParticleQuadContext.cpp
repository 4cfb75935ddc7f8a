// The per-draw constants of the quad writers and the choice of writer by render mode.

#include <cmath>

#include "Runtime/Particles/ParticleSystemRenderer.h"

void ParticleSystemRenderer::WriteQuads(const ParticleVertexBuildContext& context,
                                        const ParticleSystemRenderer& renderer, const Matrix4x4f& particleToView,
                                        const Matrix4x4f& viewToWorld, const ParticleBuffer& buffer,
                                        const RenderArrays& arrays, ParticleVertex*& vertices, int first, int count,
                                        int renderMode)
{
    // Indexed by render mode. The horizontal and vertical modes share a writer and differ only in
    // the axes that SetAxesAndNormals puts in the context.
    static const ParticleQuadWriter kWriters[4] = {WriteBillboardQuads, WriteStretchedQuads, WriteAxisQuads,
                                                   WriteAxisQuads};
    // Keeps the table lookup in bounds; mesh particles do not come through here.
    if (renderMode < 0 || renderMode > 3 || count <= 0)
        return;
    kWriters[renderMode](vertices, context, renderer, buffer, arrays, (UInt32)first, (UInt32)(first + count),
                         particleToView, viewToWorld);
}

void ParticleSystemRenderer::SetSizeLimit(ParticleVertexBuildContext& context, float nearPlaneWidth,
                                          float nearPlane, bool orthographic, float maxParticleSize)
{
    // For a width of 2 and a maximum of 0.5, m is 1. With the near plane at 0.5 the scale is -2,
    // so at z = -10 the limit is 20, half of the 40 units the view spans there.
    const float m = nearPlaneWidth * maxParticleSize;
    // Perspective: the limit grows with the depth -z in front of the camera.
    context.maxSizeScale = orthographic ? 0.0f : -m / nearPlane;
    context.maxSizeBias = orthographic ? m : 0.0f;
}

void ParticleSystemRenderer::SetSheet(ParticleVertexBuildContext& context, int tilesX, int tilesY, bool useSheet)
{
    // Raised to at least 1 so that the reciprocals below stay finite. A 4 by 2 sheet gives 8 tiles
    // and steps of 0.25 and 0.5.
    tilesX = tilesX > 1 ? tilesX : 1;
    tilesY = tilesY > 1 ? tilesY : 1;
    context.tilesX = tilesX;
    context.tileCount = (float)(tilesX * tilesY);
    context.invTilesX = 1.0f / (float)tilesX;
    context.invTilesY = 1.0f / (float)tilesY;
    context.useSheet = useSheet ? 1 : 0;
}

namespace
{
Vector3f Column(const Matrix4x4f& m, int c)
{
    // For a view matrix this is the world axis c as seen in view space.
    return Vector3f(m.Get(0, c), m.Get(1, c), m.Get(2, c));
}

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

void ParticleSystemRenderer::SetAxesAndNormals(ParticleVertexBuildContext& context, int renderMode,
                                               float normalFacing, const Matrix4x4f& view,
                                               const Matrix4x4f& viewToWorld)
{
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (renderMode == kHorizontalBillboard)
    {
        // World x, negated, and world z in view space: the quad lies flat in the world whichever
        // way the camera looks.
        context.axisA = -Column(view, 0);
        context.axisB = Column(view, 2);
    }
    else if (renderMode == kVerticalBillboard)
    {
        const Vector3f w = Column(view, 2);
        // The zero y keeps this axis level in the world. When w has almost no x and z part the
        // axis becomes zero, which avoids dividing by a tiny length.
        context.axisA = view.MultiplyVector3(NormalizedOrZero(Vector3f(w.z, 0.0f, -w.x)));
        context.axisB = Column(view, 1);
    }
    if (renderMode == kHorizontalBillboard || renderMode == kVerticalBillboard)
        facing = view.MultiplyVector3(NormalizedOrZero(Cross(context.axisA, context.axisB)));
    // Turns 0..1 into 0 to 90 degrees, in radians.
    const float angle = normalFacing * 90.0f * 0.0174532924f;
    // Billboard corner directions are sqrt 2 long.
    const float k = renderMode == kBillboard ? 0.70710677f : 1.0f;
    // The sine and cosine weights trade bending for facing: at 0 the normals follow the corner
    // directions alone, at 1 the bend vanishes and only the base normal remains.
    context.normalBend = k * std::cos(angle);
    context.baseNormal = viewToWorld.MultiplyVector3(std::sin(angle) * facing);
}
