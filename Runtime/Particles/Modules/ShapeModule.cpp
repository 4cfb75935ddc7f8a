/*
 * Gives newly created particles their position and direction from the module's emission shape, and
 * computes a box bounding where such particles can go. Start draws a local point and direction for
 * the shape type and passes them through ShapePlacer to PlaceParticleFromShape, which applies the
 * scale and the emission matrix. Speed and colour must already be in the buffer, because placement
 * redirects the existing velocity and mesh emission tints the existing colour. Draws come from the
 * module's one random stream, so their number and order decide every later result. Mesh emission
 * reads only the arrays that PrepareMesh built beforehand.
 */
#include "Runtime/Particles/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRecords.h"

namespace
{
constexpr float kTwoPi = 6.28318548f;

float Draw(Rand& random)
{
    return Rand::ToFloat(random.Get());
}

// A uniform point on the unit sphere from two draws.
Vector3f SpherePoint(Rand& random)
{
    // Separate declarators fix the order of the draws; as arguments of one call their order would
    // be unspecified, and results could differ between compilers.
    const float u1 = Draw(random), u2 = Draw(random);
    // Equal slices of z cover equal areas of a sphere, so a uniform z with a uniform angle spreads
    // points evenly, without crowding at the poles. The root below needs z within -1 to 1, hence
    // draws within 0 to 1.
    const float z = 1.0f - 2.0f * u1;
    const float phi = (1.0f - u2) * kTwoPi;
    const float s = std::sqrt(1.0f - z * z);
    return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
}

// The base disk's (cos phi, sin phi) and rho from two draws.
void DiskPoint(Rand& random, float& cosPhi, float& sinPhi, float& rho)
{
    const float u1 = Draw(random), u2 = Draw(random);
    const float phi = (1.0f - u1) * kTwoPi;
    // The square root makes the density even over the disk: a value of 0.25 gives rho 0.5, and the
    // inner half of the radius holds a quarter of the area.
    rho = std::sqrt(1.0f - u2);
    cosPhi = std::cos(phi);
    sinPhi = std::sin(phi);
}

// The base circle's unit direction from one draw; (0, 0) when it is too short to normalise.
void CirclePoint(Rand& random, float& cx, float& cy)
{
    const float phi = (1.0f - Draw(random)) * kTwoPi;
    cx = std::cos(phi);
    cy = std::sin(phi);
    // Sine and cosine are rounded, so the pair is normalised again to put shell points on the rim.
    const float length = std::sqrt(cx * cx + cy * cy);
    if (length > 1e-5f)
        cx /= length, cy /= length;
    else
        cx = cy = 0.0f;
}

Vector3f NormalizedOrZero(const Vector3f& d)
{
    const float length = Magnitude(d);
    // Vectors too short to divide by become zero instead of infinities or NaN, and callers then
    // get no direction.
    return length > 1e-5f ? d / length : Vector3f(0.0f, 0.0f, 0.0f);
}

UInt8 TintChannel(UInt8 p, UInt8 g)
{
    // Adding 1 to g lets a shift replace a division by 255 and keeps the ends exact: g = 255
    // returns p, g = 0 returns 0, and 128 with 128 gives 128 * 129 >> 8 = 64.
    return (UInt8)(((unsigned)p * ((unsigned)g + 1u)) >> 8);
}

// Bundles what stays the same for a whole Start call. It holds references only, so it must not
// outlive that call.
struct ShapePlacer
{
    ShapeModule& module;
    const ParticleRuntimeState& runtime;
    ParticleBuffer& particles;
    const Matrix4x4f& emission;

    // p and d are taken by value because the placement function overwrites them; this also lets a
    // caller pass the same vector for both.
    void Place(int i, Vector3f p, Vector3f d, int randomize)
    {
        PlaceParticleFromShape(emission, runtime.emitterScale, particles, i, p, d, module.random, randomize);
    }
};

void StartMesh(ShapePlacer& placer, int first, int count)
{
    ShapeModule& module = placer.module;
    // Triangles are required even for vertex placement, so a mesh without area emits from nowhere.
    // The particles then keep the position and velocity they had.
    if (module.meshVertices.empty() || module.meshTriangles.empty())
        return;
    // The range test relies on the vertex, edge and triangle values being contiguous, with vertex
    // first and triangle last.
    if (module.meshPlacement < kMeshPlacementVertex || module.meshPlacement > kMeshPlacementTriangle)
        return;
    const int vertexCount = (int)module.meshVertices.size();
    for (int i = first; i < count; ++i)
    {
        Vector3f p, d;
        ColorRGBA32 colour;
        if (module.meshPlacement == kMeshPlacementVertex)
        {
            // The modulo needs a non-zero count, which the check at the top guarantees.
            const ShapeMeshVertex& v = module.meshVertices[(size_t)(module.random.Get() % (UInt32)vertexCount)];
            p = v.position;
            d = v.normal;
            colour = v.color;
        }
        else
            SampleMeshSurface(p, d, colour, module.meshVertices.data(), module.meshTriangles.data(),
                              (int)module.meshTriangles.size(), module.meshTotalArea, module.random,
                              module.meshPlacement == kMeshPlacementEdge ? 1 : 0);
        placer.Place(i, p, d, module.randomDirection);
        ColorRGBA32& c = placer.particles.color[(size_t)i];
        // Multiplies into the colour already stored, alpha included, so the start colour has to be
        // written before the shape runs.
        c = ColorRGBA32(TintChannel(c.r, colour.r), TintChannel(c.g, colour.g), TintChannel(c.b, colour.b),
                        TintChannel(c.a, colour.a));
    }
}
} // namespace

void ShapeModule::Start(ShapeModule& module, const ParticleRuntimeState& runtime, ParticleBuffer& particles,
                        const Matrix4x4f& emission, int first)
{
    const int count = particles.GetCount();
    // Degrees to radians: an angle of 30 gives (1/12 + 1/12) * pi, about 0.524, whose sine is 0.5.
    const float theta = (module.angle / 360.0f + module.angle / 360.0f) * 3.14159274f;
    const float cosTheta = std::cos(theta), sinTheta = std::sin(theta);
    ShapePlacer placer{module, runtime, particles, emission};
    Rand& random = module.random;
    const float r = module.radius;
    switch (module.type)
    {
    case kShapeSphere:
    case kShapeHemisphere:
        for (int i = first; i < count; ++i)
        {
            const Vector3f unit = SpherePoint(random);
            // The cube root fills the volume evenly: a draw of 0.125 gives 0.5, and half the
            // radius encloses an eighth of the ball.
            const float rho = std::pow(Draw(random), 0.333333343f);
            Vector3f p = unit * (r * rho);
            // Mirroring the lower half upwards keeps the spread even and uses no extra draws.
            if (module.type == kShapeHemisphere)
                p.z = std::fabs(p.z);
            // The point doubles as its own outward direction. It is passed before scaling, so a
            // non-uniform emitter scale moves the particle without bending its direction.
            placer.Place(i, p, p, module.randomDirection);
        }
        break;
    case kShapeSphereShell:
    case kShapeHemisphereShell:
        for (int i = first; i < count; ++i)
        {
            Vector3f p = SpherePoint(random) * r;
            if (module.type == kShapeHemisphereShell)
                p.z = std::fabs(p.z);
            placer.Place(i, p, p, module.randomDirection);
        }
        break;
    case kShapeCone:
    case kShapeConeVolume:
        for (int i = first; i < count; ++i)
        {
            float c, s, rho;
            DiskPoint(random, c, s, rho);
            const Vector3f base(r * rho * c, r * rho * s, 0.0f);
            // By default the direction leans outwards in step with the base point: straight up at
            // the centre and at the full cone angle on the rim. A random direction draws a second
            // disk point, which breaks that link.
            float c2 = c, s2 = s, rho2 = rho;
            if (module.type == kShapeCone && module.randomDirection)
                DiskPoint(random, c2, s2, rho2);
            const Vector3f d(sinTheta * rho2 * c2, sinTheta * rho2 * s2, cosTheta);
            Vector3f p = base;
            // The direction is shorter than 1 away from the rim, so it is normalised to make the
            // length draw a true distance along it.
            if (module.type == kShapeConeVolume)
                p = base + NormalizedOrZero(d) * (module.length * Draw(random));
            // The direction flag is used up by the disk.
            placer.Place(i, p, d, 0);
        }
        break;
    case kShapeConeShell:
    case kShapeConeVolumeShell:
        for (int i = first; i < count; ++i)
        {
            float cx, cy;
            CirclePoint(random, cx, cy);
            const Vector3f base(r * cx, r * cy, 0.0f);
            float ex = cx, ey = cy;
            // The second point comes from the whole disk, not the circle, so random directions
            // fill the cone instead of lying on its surface.
            if (module.type == kShapeConeShell && module.randomDirection)
            {
                float c2, s2, rho2;
                DiskPoint(random, c2, s2, rho2);
                ex = rho2 * c2;
                ey = rho2 * s2;
            }
            const Vector3f d(sinTheta * ex, sinTheta * ey, cosTheta);
            Vector3f p = base;
            if (module.type == kShapeConeVolumeShell)
                p = base + NormalizedOrZero(d) * (module.length * Draw(random));
            // The random direction, where this type uses one, is already in d; passing 1 would
            // replace it with one from the full sphere.
            placer.Place(i, p, d, 0);
        }
        break;
    case kShapeBox:
        for (int i = first; i < count; ++i)
        {
            const float u1 = Draw(random), u2 = Draw(random), u3 = Draw(random);
            // Each draw maps to a centred interval: with boxX = 4, a draw of 0.25 gives 0.5 * 4 *
            // 0.5 = 1, and the range is -2 to 2.
            const Vector3f p((1.0f - 2.0f * u1) * module.boxX * 0.5f, (1.0f - 2.0f * u2) * module.boxY * 0.5f,
                             (1.0f - 2.0f * u3) * module.boxZ * 0.5f);
            placer.Place(i, p, Vector3f(0.0f, 0.0f, 1.0f), module.randomDirection);
        }
        break;
    case kShapeMesh:
        StartMesh(placer, first, count);
        break;
    default:
        break;
    }
}

void SampleMeshSurface(Vector3f& outPosition, Vector3f& outNormal, ColorRGBA32& outColor,
                       const ShapeMeshVertex* vertices, const ShapeMeshTriangle* triangles, int triangleCount,
                       float totalArea, Rand& random, int edgeOnly)
{
    // Picks a triangle in proportion to its area. With areas 1 and 3 and a draw of 0.5 the target
    // is 2; the running sum goes 1, then 4, so the second is chosen.
    const float target = (1.0f - Draw(random)) * totalArea;
    int chosen = 0;
    float sum = 0.0f;
    bool found = false;
    for (int t = 0; t < triangleCount; ++t)
    {
        sum += triangles[t].area;
        if (!(sum < target))
        {
            chosen = t;
            found = true;
            break;
        }
    }
    // If the sum never reaches the target, the first triangle is used. The caller must therefore
    // pass at least one triangle.
    if (!found)
        chosen = 0;
    float a = Draw(random), b = Draw(random);
    // Points in the far half of the unit square are folded back into the triangle, which keeps
    // them uniform: 0.7 and 0.6 become 0.3 and 0.4, leaving c = 0.3.
    if (a + b > 1.0f)
        a = 1.0f - a, b = 1.0f - b;
    float c = 1.0f - a - b;
    if (edgeOnly)
    {
        // One weight is shared equally between the other two, which moves the point onto the
        // opposite edge and keeps the sum at 1. Weights 0.2, 0.4, 0.4 in case 1 become 0.4, 0,
        // 0.6.
        switch (random.Get() % 3u)
        {
        case 1:
            a += b * 0.5f, c += b * 0.5f, b = 0.0f;
            break;
        case 0:
            b += a * 0.5f, c += a * 0.5f, a = 0.0f;
            break;
        default:
            a += c * 0.5f, b += c * 0.5f, c = 0.0f;
            break;
        }
    }
    // Indices are used unchecked here; BuildMeshArrays has already dropped triangles that point
    // past the vertices.
    const ShapeMeshTriangle& tri = triangles[chosen];
    const ShapeMeshVertex& v0 = vertices[tri.i0];
    const ShapeMeshVertex& v1 = vertices[tri.i1];
    const ShapeMeshVertex& v2 = vertices[tri.i2];
    outPosition = v0.position * a + v1.position * b + v2.position * c;
    // The blended normal is generally shorter than 1; PlaceParticleFromShape normalises it.
    outNormal = v0.normal * a + v1.normal * b + v2.normal * c;
    auto channel = [a, b, c](UInt8 c0, UInt8 c1, UInt8 c2) {
        return a * (c0 / 255.0f) + b * (c1 / 255.0f) + c * (c2 / 255.0f);
    };
    outColor = ColorRGBAfToRGBA32(ColorRGBAf{channel(v0.color.r, v1.color.r, v2.color.r),
                                             channel(v0.color.g, v1.color.g, v2.color.g),
                                             channel(v0.color.b, v1.color.b, v2.color.b),
                                             channel(v0.color.a, v1.color.a, v2.color.a)});
}

void PlaceParticleFromShape(const Matrix4x4f& emission, const Vector3f& emitterScale, ParticleBuffer& particles, int i,
                            Vector3f& p, Vector3f& d, Rand& random, int randomize)
{
    // Must come before the normalisation, and it takes two more draws from the stream, so
    // switching it on changes every later particle too.
    if (randomize == 1)
        d = SpherePoint(random);
    d = NormalizedOrZero(d);
    p = Scale(p, emitterScale);
    // The matrix's translation is taken out again, leaving the rotated and scaled offset, which is
    // added to the position the particle already has.
    const Vector3f o = emission.MultiplyPoint3(p) - emission.GetPosition();
    p = o;
    const size_t k = (size_t)i;
    particles.position[k] += o;
    // Only the length of the existing velocity survives; its direction is replaced by the shape's.
    // A zero d therefore stops the particle.
    const float speed = Magnitude(particles.velocity[k]);
    particles.velocity[k] = emission.MultiplyVector3(d * speed);
    if (particles.usesAxisOfRotation)
    {
        const Vector3f forward(0.0f, 0.0f, 1.0f);
        // For a unit d the squared length is the squared sine of its angle to z, so 0.01 rejects
        // directions within about 5.7 degrees of the z axis. The offset is tried next, then a
        // fixed y axis.
        Vector3f axis = Cross(forward, d);
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Cross(forward, o);
        if (SqrMagnitude(axis) <= 0.01f)
            axis = Vector3f(0.0f, 1.0f, 0.0f);
        // The fallbacks leave a squared length above 0.01, so this division cannot meet a zero
        // vector.
        particles.axisOfRotation[k] = axis / Magnitude(axis);
    }
}

void ShapeModule::GetBounds(const ShapeModule& module, MinMaxAABB& box, const Vector3f& emitterScale,
                            float nearDistance, float farDistance)
{
    const float r = module.radius;
    const float theta = (module.angle / 360.0f + module.angle / 360.0f) * 3.14159274f;
    const float sinTheta = std::sin(theta);
    // Both corners start at the origin, which is also the result for an unknown type or a mesh
    // with no sampled vertices.
    Vector3f lo(0.0f, 0.0f, 0.0f), hi(0.0f, 0.0f, 0.0f);
    switch (module.type)
    {
    case kShapeSphere:
    case kShapeSphereShell:
        lo = Vector3f(-r, -r, -r), hi = Vector3f(r, r, r);
        break;
    case kShapeHemisphere:
    case kShapeHemisphereShell:
        lo = Vector3f(-r, -r, 0.0f), hi = Vector3f(r, r, r);
        break;
    case kShapeCone:
    case kShapeConeShell:
        lo = Vector3f(-r, -r, 0.0f), hi = Vector3f(r, r, 0.0f);
        break;
    case kShapeBox:
        hi = Vector3f(module.boxX, module.boxY, module.boxZ) * 0.5f, lo = hi * -1.0f;
        break;
    case kShapeMesh:
        if (!module.meshVertices.empty())
            lo = module.sampledMeshCenter - module.sampledMeshExtent, hi = module.sampledMeshCenter + module.sampledMeshExtent;
        break;
    case kShapeConeVolume:
    case kShapeConeVolumeShell:
    {
        // A particle born near the axis travels up it by up to the whole length, not just
        // length cos(theta): the top of the box is the length itself.
        const float e = r + module.length * sinTheta;
        lo = Vector3f(-e, -e, 0.0f), hi = Vector3f(e, e, module.length);
        break;
    }
    default:
        break;
    }
    // The shape box is scaled but the direction box below is not, matching placement, where the
    // emitter scale applies to p and never to d.
    lo = Scale(lo, emitterScale);
    hi = Scale(hi, emitterScale);
    const bool cone = module.type == kShapeCone || module.type == kShapeConeShell ||
                      module.type == kShapeConeVolume || module.type == kShapeConeVolumeShell;
    Vector3f dlo, dhi;
    if (module.randomDirection)
    {
        // These two types draw their random directions inside the cone, so the direction box stays
        // as narrow as without the flag.
        if (module.type == kShapeCone || module.type == kShapeConeShell)
            dlo = Vector3f(-sinTheta, -sinTheta, 0.0f), dhi = Vector3f(sinTheta, sinTheta, 1.0f);
        else
        {
            dlo = Vector3f(-1.0f, -1.0f, -1.0f), dhi = Vector3f(1.0f, 1.0f, 1.0f);
            nearDistance = std::fabs(nearDistance);
            farDistance = std::fabs(farDistance);
        }
    }
    else if (module.type == kShapeHemisphere || module.type == kShapeHemisphereShell)
        dlo = Vector3f(-1.0f, -1.0f, 0.0f), dhi = Vector3f(1.0f, 1.0f, 1.0f);
    else if (module.type == kShapeBox)
        dlo = Vector3f(0.0f, 0.0f, 0.0f), dhi = Vector3f(0.0f, 0.0f, 1.0f);
    else if (cone)
        dlo = Vector3f(-sinTheta, -sinTheta, 0.0f), dhi = Vector3f(sinTheta, sinTheta, 1.0f);
    else
        dlo = Vector3f(-1.0f, -1.0f, -1.0f), dhi = Vector3f(1.0f, 1.0f, 1.0f);
    // The Part's terms, and those of particles that start at the shape's edge with a negative
    // speed (which travel against their direction, the slower ones furthest); with positive
    // speeds the added terms never widen the box.
    for (int k = 0; k < 3; ++k)
    {
        // Takes the extremes per axis over the shape's edges and the distances travelled. A
        // unit-radius sphere with near 0 and far 5 gives -1 - 5 = -6 and 1 + 5 = 6.
        const float n = nearDistance, f = farDistance;
        box.m_Min[k] = std::min({n * dhi[k], n * dlo[k], lo[k] + f * dlo[k], lo[k], lo[k] + n * dlo[k],
                                 lo[k] + n * dhi[k], lo[k] + f * dhi[k]});
        box.m_Max[k] = std::max({hi[k], hi[k] + f * dhi[k], n * dlo[k], n * dhi[k], hi[k] + n * dhi[k],
                                 hi[k] + n * dlo[k], hi[k] + f * dlo[k]});
    }
}
