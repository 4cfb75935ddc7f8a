#include "Runtime/Particles/ParticleVertexWriters.h"

#include <cmath>
#include <cstring>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleColor.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/RenderArrays.h"

SpriteFrameUVs ComputeSpriteFrame(const ParticleVertexBuildContext& context, float frameValue)
{
    SpriteFrameUVs uvs;
    if (!context.useSheet)
    {
        uvs.u0 = uvs.nextU0 = 0.0f;
        uvs.u1 = uvs.nextU1 = 1.0f;
        uvs.vTop = uvs.nextVTop = 1.0f;
        uvs.vBottom = uvs.nextVBottom = 0.0f;
        uvs.blend = 0.0f;
        return uvs;
    }
    // Sheets filled by code may say 0 columns; they act as one.
    const UInt32 tilesX = context.tilesX > 1 ? (UInt32)context.tilesX : 1u;
    const UInt32 tileCount = context.tileCount >= 1.0f ? (UInt32)context.tileCount : 1u;
    const float scaled = frameValue * context.tileCount;
    const UInt32 frame = scaled > 0.0f ? (UInt32)scaled : 0u;
    // After the last frame the blend goes towards the first, not to a tile outside the sheet.
    const UInt32 next = (frame + 1u) % tileCount;
    uvs.blend = scaled - (float)frame;
    auto place = [&context, tilesX](UInt32 f, float& u0, float& u1, float& vTop, float& vBottom) {
        const UInt32 column = f % tilesX, row = f / tilesX;
        u0 = (float)column * context.invTilesX;
        u1 = context.invTilesX + u0;
        vBottom = (1.0f - context.invTilesY) - (float)row * context.invTilesY;
        vTop = context.invTilesY + vBottom;
    };
    place(frame, uvs.u0, uvs.u1, uvs.vTop, uvs.vBottom);
    place(next, uvs.nextU0, uvs.nextU1, uvs.nextVTop, uvs.nextVBottom);
    return uvs;
}

namespace
{
float LimitedHalfSize(const ParticleVertexBuildContext& context, float size, float depth)
{
    const float limit = context.maxSizeBias + context.maxSizeScale * depth;
    return 0.5f * (size < limit ? size : limit);
}

// Colour, uvs and next-frame tangents of one particle's four corners, positions and normals given.
void EmitQuad(ParticleVertex*& vertices, const ParticleVertexBuildContext& context, const RenderArrays& arrays,
              UInt32 i, const Vector3f* positions, const Vector3f* normals)
{
    const SpriteFrameUVs f = ComputeSpriteFrame(context, context.useSheet && arrays.frames ? arrays.frames[i] : 0.0f);
    const float u[4] = {f.u0, f.u1, f.u1, f.u0};
    const float v[4] = {f.vTop, f.vTop, f.vBottom, f.vBottom};
    const float nu[4] = {f.nextU0, f.nextU1, f.nextU1, f.nextU0};
    const float nv[4] = {f.nextVTop, f.nextVTop, f.nextVBottom, f.nextVBottom};
    const ColorRGBA32 color = arrays.colors[i];
    for (int k = 0; k < 4; ++k)
    {
        ParticleVertex& out = vertices[k];
        out.position = positions[k];
        out.normal = normals[k];
        out.color = color;
        out.uv = Vector2f(u[k], v[k]);
        out.tangent = Vector4f(nu[k], nv[k], f.blend, 0.0f);
    }
    vertices += 4;
}

Vector3f TotalVelocity(const ParticleBuffer& particles, UInt32 i)
{
    return particles.velocity[i] + particles.animatedVelocity[i];
}
} // namespace

void WriteBillboardQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                         const ParticleSystemRenderer&, const ParticleBuffer& particles, const RenderArrays& arrays,
                         UInt32 first, UInt32 end, const Matrix4x4f& particleToView, const Matrix4x4f& viewToWorld)
{
    for (UInt32 i = first; i < end; ++i)
    {
        const Vector3f p = particleToView.MultiplyPoint3(particles.position[i]);
        const float h = LimitedHalfSize(context, arrays.sizes[i], p.z);
        const float c = std::cos(particles.rotation[i]), n = std::sin(particles.rotation[i]);
        const float dx[4] = {n - c, n + c, c - n, -n - c};
        const float dy[4] = {n + c, c - n, -n - c, n - c};
        Vector3f positions[4], normals[4];
        for (int k = 0; k < 4; ++k)
        {
            positions[k] = Vector3f(p.x + h * dx[k], p.y + h * dy[k], p.z);
            normals[k] = context.baseNormal + viewToWorld.MultiplyVector3(Vector3f(context.normalBend * dx[k],
                                                                                   context.normalBend * dy[k], 0.0f));
        }
        EmitQuad(vertices, context, arrays, i, positions, normals);
    }
}

void WriteStretchedQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                         const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                         const RenderArrays& arrays, UInt32 first, UInt32 end, const Matrix4x4f& particleToView,
                         const Matrix4x4f& viewToWorld)
{
    const Vector3f cameraMotion = context.cameraVelocity * renderer.cameraVelocityScale;
    for (UInt32 i = first; i < end; ++i)
    {
        const Vector3f p = particleToView.MultiplyPoint3(particles.position[i]);
        const Vector3f d = particleToView.MultiplyVector3(TotalVelocity(particles, i)) - cameraMotion;
        const float size = arrays.sizes[i];
        const float h = LimitedHalfSize(context, size, p.z);
        Vector3f tail = p;
        float sideX = 1.0f, sideY = 0.0f;
        const float d2 = SqrMagnitude(d);
        if (d2 > 1e-5f)
        {
            // The stretch uses the unlimited size: the limit only narrows the quad.
            const float length = std::sqrt(d2);
            tail = p - d * (renderer.velocityScale + renderer.lengthScale * size / length);
            sideX = p.z * tail.y - p.y * tail.z;
            sideY = p.x * tail.z - p.z * tail.x;
            const float sideLength = std::sqrt(sideX * sideX + sideY * sideY);
            if (sideLength > 0.0f)
                sideX /= sideLength, sideY /= sideLength;
            else
                sideX = sideY = 0.0f;
        }
        const Vector3f offset(h * sideX, h * sideY, 0.0f);
        const Vector3f bend =
            viewToWorld.MultiplyVector3(Vector3f(context.normalBend * sideX, context.normalBend * sideY, 0.0f));
        const Vector3f positions[4] = {p + offset, tail + offset, tail - offset, p - offset};
        const Vector3f normals[4] = {context.baseNormal + bend, context.baseNormal + bend, context.baseNormal - bend,
                                     context.baseNormal - bend};
        EmitQuad(vertices, context, arrays, i, positions, normals);
    }
}

void WriteAxisQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                    const ParticleSystemRenderer&, const ParticleBuffer& particles, const RenderArrays& arrays,
                    UInt32 first, UInt32 end, const Matrix4x4f& particleToView, const Matrix4x4f& viewToWorld)
{
    for (UInt32 i = first; i < end; ++i)
    {
        const Vector3f p = particleToView.MultiplyPoint3(particles.position[i]);
        const float h = LimitedHalfSize(context, arrays.sizes[i], p.z);
        const float theta = particles.rotation[i] + 0.78539818f;
        const float c = std::cos(theta), s = std::sin(theta);
        const Vector3f u = c * context.axisA + s * context.axisB;
        const Vector3f w = c * context.axisB - s * context.axisA;
        const Vector3f bendU = viewToWorld.MultiplyVector3(context.normalBend * u);
        const Vector3f bendW = viewToWorld.MultiplyVector3(context.normalBend * w);
        const Vector3f positions[4] = {p + h * u, p + h * w, p - h * u, p - h * w};
        const Vector3f normals[4] = {context.baseNormal + bendU, context.baseNormal + bendW,
                                     context.baseNormal - bendU, context.baseNormal - bendW};
        EmitQuad(vertices, context, arrays, i, positions, normals);
    }
}

namespace
{
template <class T>
T Read(const UInt8* base, int stride, int k)
{
    T value;
    memcpy(&value, base + (size_t)stride * (size_t)k, sizeof(T));
    return value;
}

template <class T>
void Put(UInt8*& out, const T& value)
{
    memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

template <bool kNormals, bool kTangents>
void WriteMeshVertices(const MeshParticleSource& source, const ColorRGBA32& color, const Matrix4x4f& transform,
                       const Matrix4x4f& rotation, UInt8*& out)
{
    for (int k = 0; k < source.vertexCount; ++k)
    {
        Put(out, transform.MultiplyPoint3(Read<Vector3f>(source.positions, source.positionStride, k)));
        if (kNormals)
            Put(out, rotation.MultiplyVector3(Read<Vector3f>(source.normals, source.normalStride, k)));
        Put(out, TintColor(color, Read<ColorRGBA32>(source.colors, source.colorStride, k)));
        Put(out, Read<Vector2f>(source.uvs, source.uvStride, k));
        if (kTangents)
        {
            const Vector4f t = Read<Vector4f>(source.tangents, source.tangentStride, k);
            const Vector3f turned = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            Put(out, Vector4f(turned.x, turned.y, turned.z, t.w));
        }
    }
}
} // namespace

void WriteMeshVerticesFull(const MeshParticleSource& source, const ColorRGBA32& color, const Matrix4x4f& transform,
                           const Matrix4x4f& rotation, UInt8*& out)
{
    WriteMeshVertices<true, true>(source, color, transform, rotation, out);
}

void WriteMeshVerticesNormals(const MeshParticleSource& source, const ColorRGBA32& color,
                              const Matrix4x4f& transform, const Matrix4x4f& rotation, UInt8*& out)
{
    WriteMeshVertices<true, false>(source, color, transform, rotation, out);
}

void WriteMeshVerticesPositions(const MeshParticleSource& source, const ColorRGBA32& color,
                                const Matrix4x4f& transform, const Matrix4x4f& rotation, UInt8*& out)
{
    WriteMeshVertices<false, false>(source, color, transform, rotation, out);
}
