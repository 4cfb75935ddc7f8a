/*
 * Turns particles into vertex data: four corners for each flat particle, or a transformed copy of
 * a source mesh's vertices. The quad writers take the particle indices from first up to but not
 * including end, move positions to view space, limit sizes by depth and turn normals to world
 * space. Stretched and axis quads hand their corners to EmitQuad, while the billboard writer packs
 * the same 13-float layout itself with vector code. Every writer moves the caller's pointer past
 * what it wrote, so calls can follow one another in one buffer, which must already have room.
 */
#include "Runtime/Particles/ParticleVertexWriters.h"

#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleColor.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/RenderArrays.h"

// Gives the uv rectangles of the current tile and the one after it, with the weight between them.
// For a 4 x 4 sheet of 16 tiles, a frame value of 0.35 scales to 5.6: frame 5, next 6, blend 0.6.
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
    // Converting a negative float to an unsigned integer is undefined, so values of 0 or less, and
    // NaN, go to frame 0.
    const UInt32 frame = scaled > 0.0f ? (UInt32)scaled : 0u;
    // After the last frame the blend goes towards the first, not to a tile outside the sheet.
    const UInt32 next = (frame + 1u) % tileCount;
    uvs.blend = scaled - (float)frame;
    // Frames count along a row, and row 0 is at the top, where v is highest. Frame 5 of a 4 x 4
    // sheet is column 1, row 1: u from 0.25 to 0.5 and v from 0.5 to 0.75.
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
// sin and cos of four angles: each reduced to [-pi/4, pi/4] around the nearest multiple of pi/2
// (pi/2 split in three so that the reduction stays exact for the angles particles turn through),
// then the minimax polynomials of single precision; within 2e-7 of the library's. The quadrant
// picks sine or cosine and the signs without branches: random rotations would mispredict them.
inline void ParticleSinCos4(__m128 x, __m128& outSin, __m128& outCos)
{
    // Multiplying by 2/pi and rounding to the nearest integer gives the quadrant. For x = 2 that
    // is 1.27, so q = 1 and r = 0.429; the sine is then cos(0.429) = 0.909 and the cosine
    // -sin(0.429) = -0.416.
    const __m128i q = _mm_cvtps_epi32(_mm_mul_ps(x, _mm_set1_ps(0.636619772f)));
    const __m128 quadrant = _mm_cvtepi32_ps(q);
    // The three subtractions must stay separate and in this order, largest part first. Folding the
    // parts into one constant would lose the low digits of pi/2 that single precision cannot hold.
    __m128 r = _mm_sub_ps(x, _mm_mul_ps(quadrant, _mm_set1_ps(1.5703125f)));
    r = _mm_sub_ps(r, _mm_mul_ps(quadrant, _mm_set1_ps(4.837512969970703125e-4f)));
    r = _mm_sub_ps(r, _mm_mul_ps(quadrant, _mm_set1_ps(7.54978995489188216e-8f)));
    const __m128 r2 = _mm_mul_ps(r, r);
    __m128 sp = _mm_add_ps(_mm_set1_ps(8.3321608736e-3f), _mm_mul_ps(r2, _mm_set1_ps(-1.9515295891e-4f)));
    sp = _mm_add_ps(_mm_set1_ps(-1.6666654611e-1f), _mm_mul_ps(r2, sp));
    const __m128 s = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(r, r2), sp));
    __m128 cp = _mm_add_ps(_mm_set1_ps(-1.388731625493765e-3f), _mm_mul_ps(r2, _mm_set1_ps(2.443315711809948e-5f)));
    cp = _mm_add_ps(_mm_set1_ps(4.166664568298827e-2f), _mm_mul_ps(r2, cp));
    const __m128 c = _mm_add_ps(_mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(_mm_set1_ps(0.5f), r2)),
                                _mm_mul_ps(_mm_mul_ps(r2, r2), cp));
    // Quadrants 1 and 3 swap the two; 2 and 3 negate the sine, 1 and 2 the cosine.
    const __m128 swap = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(q, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
    // The shift by 30 carries bit 1 into bit 31, the sign bit of a float, so the XOR below negates
    // exactly the lanes that need it. Adding 1 to q first moves the pattern from quadrants 2 and 3
    // to 1 and 2 for the cosine.
    const __m128 sinSign = _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(q, _mm_set1_epi32(2)), 30));
    const __m128 cosSign =
        _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(_mm_add_epi32(q, _mm_set1_epi32(1)), _mm_set1_epi32(2)), 30));
    outSin = _mm_xor_ps(_mm_or_ps(_mm_and_ps(swap, c), _mm_andnot_ps(swap, s)), sinSign);
    outCos = _mm_xor_ps(_mm_or_ps(_mm_and_ps(swap, s), _mm_andnot_ps(swap, c)), cosSign);
}

// The last four floats of each corner (v, next u, next v, blend), corner k in out[k].
inline void TransposedFrameRows(const SpriteFrameUVs& f, __m128 out[4])
{
    __m128 v = _mm_setr_ps(f.vTop, f.vTop, f.vBottom, f.vBottom);
    __m128 nu = _mm_setr_ps(f.nextU0, f.nextU1, f.nextU1, f.nextU0);
    __m128 nv = _mm_setr_ps(f.nextVTop, f.nextVTop, f.nextVBottom, f.nextVBottom);
    __m128 blend = _mm_set1_ps(f.blend);
    _MM_TRANSPOSE4_PS(v, nu, nv, blend);
    out[0] = v, out[1] = nu, out[2] = nv, out[3] = blend;
}

// The limit is linear in view-space depth and applies to the full size before halving. With a bias
// of 0 and a scale of -0.5, a depth of -10 allows 5, so a size of 8 yields a half size of 2.5.
float LimitedHalfSize(const ParticleVertexBuildContext& context, float size, float depth)
{
    const float limit = context.maxSizeBias + context.maxSizeScale * depth;
    return 0.5f * (size < limit ? size : limit);
}

// Colour, uvs and next-frame tangents of one particle's four corners, positions and normals given.
void EmitQuad(ParticleVertex*& vertices, const ParticleVertexBuildContext& context, const RenderArrays& arrays,
              UInt32 i, const Vector3f* positions, const Vector3f* normals)
{
    // A sheet without per-particle frames falls back to frame value 0, so every particle then
    // shows the first tile.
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
        // The tangent slot carries no tangent here but the next frame's uv in x and y and the
        // blend weight in z.
        out.tangent = Vector4f(nu[k], nv[k], f.blend, 0.0f);
    }
    // The pointer is a reference to the caller's, so this is what makes the next quad land behind
    // this one.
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
    // The most common writer, run once per particle per camera. What does not depend on the
    // particle is hoisted; the four corners of a particle are the four lanes of each vector (the
    // corner normals are the base normal plus the corner offsets along the world axes that the
    // view's x and y become), turned into four 52-byte vertices by transposing 4 x 4 blocks.
    const bool sheet = context.useSheet && arrays.frames;
    // Computed through the context even when a sheet is in use, so a sheet without frames shows
    // its first tile, just as in EmitQuad.
    const SpriteFrameUVs fixedFrame = ComputeSpriteFrame(context, 0.0f);
    // Turning a vector is linear, so the two bends can be turned to world space once here and
    // merely weighted by each particle's sine and cosine below, which saves a matrix product per
    // corner.
    const Vector3f bendX = viewToWorld.MultiplyVector3(Vector3f(context.normalBend, 0.0f, 0.0f));
    const Vector3f bendY = viewToWorld.MultiplyVector3(Vector3f(0.0f, context.normalBend, 0.0f));
    const Vector3f base = context.baseNormal;
    // dx = n (1, 1, -1, -1) + c (-1, 1, 1, -1); dy = n (1, -1, -1, 1) + c (1, 1, -1, -1).
    const __m128 dxN = _mm_setr_ps(1, 1, -1, -1), dxC = _mm_setr_ps(-1, 1, 1, -1);
    const __m128 dyN = _mm_setr_ps(1, -1, -1, 1), dyC = _mm_setr_ps(1, 1, -1, -1);
    // The corner normals' parts along n and c: base + n (dxN bendX + dyN bendY) + c (dxC bendX + dyC bendY).
    const auto along = [](__m128 x, __m128 y, float bx, float by) {
        return _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(bx)), _mm_mul_ps(y, _mm_set1_ps(by)));
    };
    const __m128 normalXN = along(dxN, dyN, bendX.x, bendY.x), normalXC = along(dxC, dyC, bendX.x, bendY.x);
    const __m128 normalYN = along(dxN, dyN, bendX.y, bendY.y), normalYC = along(dxC, dyC, bendX.y, bendY.y);
    const __m128 normalZN = along(dxN, dyN, bendX.z, bendY.z), normalZC = along(dxC, dyC, bendX.z, bendY.z);
    const __m128 baseX = _mm_set1_ps(base.x), baseY = _mm_set1_ps(base.y), baseZ = _mm_set1_ps(base.z);
    const Vector3f* positions = particles.position.data();
    const float* rotations = particles.rotation.data();
    const float* sizes = arrays.sizes;
    const ColorRGBA32* colors = arrays.colors;
    const float* frames = arrays.frames;
    const float maxSizeBias = context.maxSizeBias, maxSizeScale = context.maxSizeScale;
    float* out = reinterpret_cast<float*>(vertices);
    // The particle-to-view matrix's columns (its last row is not used).
    const __m128 m0 = _mm_loadu_ps(particleToView.m_Data), m1 = _mm_loadu_ps(particleToView.m_Data + 4);
    const __m128 m2 = _mm_loadu_ps(particleToView.m_Data + 8), m3 = _mm_loadu_ps(particleToView.m_Data + 12);
    // Without a sheet every particle has the same uvs and next-frame rows.
    const __m128 fixedU = _mm_setr_ps(fixedFrame.u0, fixedFrame.u1, fixedFrame.u1, fixedFrame.u0);
    __m128 fixedRows[4];
    TransposedFrameRows(fixedFrame, fixedRows);
    const __m128 fixed0 = fixedRows[0], fixed1 = fixedRows[1], fixed2 = fixedRows[2], fixed3 = fixedRows[3];
    constexpr UInt32 kBlock = 64;
    // The block size has to stay a multiple of 4, because the stores below write four values at a
    // time even when fewer particles remain. The 16-byte alignment is required by those aligned
    // stores.
    alignas(16) float sines[kBlock], cosines[kBlock];
    for (UInt32 blockStart = first; blockStart < end; blockStart += kBlock)
    {
        // Compared by subtraction so that blockStart + kBlock is only formed when it does not pass
        // end. A range of 70 particles gives blocks of 64 and 6.
        const UInt32 blockEnd = end - blockStart < kBlock ? end : blockStart + kBlock;
        const UInt32 count = blockEnd - blockStart;
        for (UInt32 j = 0; j < count; j += 4)
        {
            // The last group may have fewer than four rotations. Copying only those that exist
            // avoids reading beyond the array, and the zeros give the unused lanes harmless
            // angles. For a block of 6 the second group copies 2.
            alignas(16) float angles[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const UInt32 lanes = count - j < 4 ? count - j : 4;
            memcpy(angles, rotations + blockStart + j, sizeof(float) * lanes);
            __m128 sin4, cos4;
            ParticleSinCos4(_mm_load_ps(angles), sin4, cos4);
            _mm_store_ps(sines + j, sin4);
            _mm_store_ps(cosines + j, cos4);
        }
        for (UInt32 i = blockStart; i < blockEnd; ++i)
        {
            const Vector3f& position = positions[i];
            const __m128 pv = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(m0, _mm_set1_ps(position.x)), _mm_mul_ps(m1, _mm_set1_ps(position.y))),
                _mm_add_ps(_mm_mul_ps(m2, _mm_set1_ps(position.z)), m3));
            // All four corners share the centre's depth, since the quad lies parallel to the view
            // plane. The transpose below overwrites z, so it is not const.
            __m128 z = _mm_shuffle_ps(pv, pv, _MM_SHUFFLE(2, 2, 2, 2));
            // Locals, not the context: the float stores below could alias it for the compiler.
            const float size = sizes[i], limit = maxSizeBias + maxSizeScale * _mm_cvtss_f32(z);
            // The same rule as LimitedHalfSize, written out so that it uses the local copies.
            const float h = 0.5f * (size < limit ? size : limit);
            const __m128 n = _mm_set1_ps(sines[i - blockStart]), c = _mm_set1_ps(cosines[i - blockStart]);
            const __m128 dx = _mm_add_ps(_mm_mul_ps(n, dxN), _mm_mul_ps(c, dxC));
            const __m128 dy = _mm_add_ps(_mm_mul_ps(n, dyN), _mm_mul_ps(c, dyC));
            const __m128 hv = _mm_set1_ps(h);
            __m128 x = _mm_add_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(0, 0, 0, 0)), _mm_mul_ps(hv, dx));
            __m128 y = _mm_add_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(1, 1, 1, 1)), _mm_mul_ps(hv, dy));
            __m128 nx = _mm_add_ps(baseX, _mm_add_ps(_mm_mul_ps(n, normalXN), _mm_mul_ps(c, normalXC)));
            __m128 ny = _mm_add_ps(baseY, _mm_add_ps(_mm_mul_ps(n, normalYN), _mm_mul_ps(c, normalYC)));
            __m128 nz = _mm_add_ps(baseZ, _mm_add_ps(_mm_mul_ps(n, normalZN), _mm_mul_ps(c, normalZC)));
            // The four colour bytes travel as the bits of a float. They are only shuffled and
            // stored, because arithmetic on them could change the bits.
            float colorBits;
            memcpy(&colorBits, &colors[i], sizeof(colorBits));
            __m128 color = _mm_set1_ps(colorBits);
            __m128 u = fixedU;
            __m128 d0 = fixed0, d1 = fixed1, d2 = fixed2, d3 = fixed3;
            if (sheet)
            {
                const SpriteFrameUVs f = ComputeSpriteFrame(context, frames[i]);
                u = _mm_setr_ps(f.u0, f.u1, f.u1, f.u0);
                __m128 rows[4];
                TransposedFrameRows(f, rows);
                d0 = rows[0], d1 = rows[1], d2 = rows[2], d3 = rows[3];
            }
            // Rows become corners: (x, y, z, nx), (ny, nz, colour, u), (v, nu, nv, blend), 0.
            _MM_TRANSPOSE4_PS(x, y, z, nx);
            _MM_TRANSPOSE4_PS(ny, nz, color, u);
            // Corner k's 13 floats: three 16-byte pieces and the tangent's last 0.
            _mm_storeu_ps(out, x);
            _mm_storeu_ps(out + 4, ny);
            _mm_storeu_ps(out + 8, d0);
            out[12] = 0.0f;
            _mm_storeu_ps(out + 13, y);
            _mm_storeu_ps(out + 17, nz);
            _mm_storeu_ps(out + 21, d1);
            out[25] = 0.0f;
            _mm_storeu_ps(out + 26, z);
            _mm_storeu_ps(out + 30, color);
            _mm_storeu_ps(out + 34, d2);
            out[38] = 0.0f;
            _mm_storeu_ps(out + 39, nx);
            _mm_storeu_ps(out + 43, u);
            _mm_storeu_ps(out + 47, d3);
            out[51] = 0.0f;
            out += 52;
        }
    }
    // The caller's pointer is only updated here; inside the loop the local out stands for it.
    vertices = reinterpret_cast<ParticleVertex*>(out);
}

void WriteStretchedQuads(ParticleVertex*& vertices, const ParticleVertexBuildContext& context,
                         const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                         const RenderArrays& arrays, UInt32 first, UInt32 end, const Matrix4x4f& particleToView,
                         const Matrix4x4f& viewToWorld)
{
    // Subtracted from a view-space velocity below, so context.cameraVelocity has to be in view
    // space too.
    const Vector3f cameraMotion = context.cameraVelocity * renderer.cameraVelocityScale;
    for (UInt32 i = first; i < end; ++i)
    {
        const Vector3f p = particleToView.MultiplyPoint3(particles.position[i]);
        const Vector3f d = particleToView.MultiplyVector3(TotalVelocity(particles, i)) - cameraMotion;
        const float size = arrays.sizes[i];
        const float h = LimitedHalfSize(context, size, p.z);
        // These defaults serve particles almost at rest relative to the scaled camera motion: tail
        // equals head, so the quad has no length and covers no area.
        Vector3f tail = p;
        float sideX = 1.0f, sideY = 0.0f;
        const float d2 = SqrMagnitude(d);
        if (d2 > 1e-5f)
        {
            // The stretch uses the unlimited size: the limit only narrows the quad.
            const float length = std::sqrt(d2);
            // The streak's length is velocityScale times speed plus lengthScale times size. For
            // speed 4, scales 0.1 and 2 and size 0.5, the factor is 0.1 + 2 * 0.5 / 4 = 0.35 and
            // the length 1.4.
            tail = p - d * (renderer.velocityScale + renderer.lengthScale * size / length);
            // These are x and y of the cross product of tail and head. As the eye is the
            // view-space origin, that vector is at right angles to both lines of sight, and so the
            // quad is widened across the streak as seen from the eye.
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
        // The order runs head, tail, tail, head, so u goes along the streak from head to tail and
        // v across it.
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
        // The added pi/4 points u and w at the corners rather than at the edges. At rotation 0
        // both sine and cosine are 0.707, so u lies along axisA + axisB and w along axisB - axisA,
        // leaving the edges parallel to the axes when these are perpendicular and of equal length.
        const float theta = particles.rotation[i] + 0.78539818f;
        const float c = std::cos(theta), s = std::sin(theta);
        const Vector3f u = c * context.axisA + s * context.axisB;
        const Vector3f w = c * context.axisB - s * context.axisA;
        // axisA and axisB are added to view-space positions, so they are view-space vectors, and
        // only the normals' bends need turning to world space.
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
// Copies through memcpy because an interleaved source need not align its elements for T. The
// stride is in bytes, and a stride of 0 would return the same element for every k.
template <class T>
T Read(const UInt8* base, int stride, int k)
{
    T value;
    memcpy(&value, base + (size_t)stride * (size_t)k, sizeof(T));
    return value;
}

// Appends with no padding or alignment, so the order of the Put calls is the vertex layout.
template <class T>
void Put(UInt8*& out, const T& value)
{
    memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

// The flags are fixed at compile time, so each variant has a constant layout in the order
// position, normal, colour, uv, tangent. Normals and tangents are read only when their flag is
// set, whereas positions, colours and uvs must be present for any source with vertices.
template <bool kNormals, bool kTangents>
void WriteMeshVertices(const MeshParticleSource& source, const ColorRGBA32& color, const Matrix4x4f& transform,
                       const Matrix4x4f& rotation, UInt8*& out)
{
    for (int k = 0; k < source.vertexCount; ++k)
    {
        Put(out, transform.MultiplyPoint3(Read<Vector3f>(source.positions, source.positionStride, k)));
        // Normals go through rotation and not transform, so whatever translation or scale
        // transform holds does not reach them.
        if (kNormals)
            Put(out, rotation.MultiplyVector3(Read<Vector3f>(source.normals, source.normalStride, k)));
        Put(out, TintColor(color, Read<ColorRGBA32>(source.colors, source.colorStride, k)));
        Put(out, Read<Vector2f>(source.uvs, source.uvStride, k));
        if (kTangents)
        {
            const Vector4f t = Read<Vector4f>(source.tangents, source.tangentStride, k);
            const Vector3f turned = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // Only the direction is turned. The w component is no part of it and is carried over
            // unchanged.
            Put(out, Vector4f(turned.x, turned.y, turned.z, t.w));
        }
    }
}
} // namespace

// Writes 52 bytes per vertex: 12 for the position, 12 for the normal, 4 for the colour, 8 for the
// uv and 16 for the tangent.
void WriteMeshVerticesFull(const MeshParticleSource& source, const ColorRGBA32& color, const Matrix4x4f& transform,
                           const Matrix4x4f& rotation, UInt8*& out)
{
    WriteMeshVertices<true, true>(source, color, transform, rotation, out);
}

// Without the 16 tangent bytes a vertex takes 36, and source.tangents is not read.
void WriteMeshVerticesNormals(const MeshParticleSource& source, const ColorRGBA32& color,
                              const Matrix4x4f& transform, const Matrix4x4f& rotation, UInt8*& out)
{
    WriteMeshVertices<true, false>(source, color, transform, rotation, out);
}

// A vertex takes 24 bytes, with colour and uv still written despite the name. Neither rotation nor
// the source's normals and tangents are used; the parameter keeps the signature equal to the other
// two.
void WriteMeshVerticesPositions(const MeshParticleSource& source, const ColorRGBA32& color,
                                const Matrix4x4f& transform, const Matrix4x4f& rotation, UInt8*& out)
{
    WriteMeshVertices<false, false>(source, color, transform, rotation, out);
}
