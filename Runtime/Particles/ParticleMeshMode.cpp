// The mesh render mode: every particle draws one of up to four source meshes, chosen by its seed,
// turned about its axis by its rotation, scaled by its size and placed at its position, in batches
// that the 16-bit indices of one chunk can name.

#include <cmath>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/RenderArrays.h"

namespace
{
constexpr UInt32 kMeshSourceOffset = 0xBC524E5Fu;
// The test against this limit is strict, so a batch of several particles has at most 65535
// vertices and its highest index is 65534.
constexpr int kMaxBatchVertices = 65536;
constexpr int kMaxBatchIndices = 32000;
constexpr UInt32 kNormalBit = 1u << kShaderChannelNormal;
constexpr UInt32 kTangentBit = 1u << kShaderChannelTangent;
// Position, colour and uv 0 are always written.
constexpr UInt32 kAlwaysWritten = 0x0D;

// What a source reads for a channel its mesh lacks.
const Vector3f kDefaultPosition(0.0f, 0.0f, 0.0f);
const Vector3f kDefaultNormal(0.0f, 0.0f, 1.0f);
const Vector4f kDefaultTangent(1.0f, 0.0f, 0.0f, 1.0f);
const Vector2f kDefaultUV(0.0f, 0.0f);
const ColorRGBA32 kDefaultColor(255, 255, 255, 255);

// The channel when it holds floatCount floats (or, for colours, 4 bytes); else the default.
void BindChannel(const VertexData& data, int channel, int floatCount, const void* fallback, const UInt8*& pointer,
                 int& stride)
{
    // With a stride of 0 every vertex reads the same default value, so a writer needs no branch
    // for a lacking channel. The defaults live at namespace scope, so the pointer stays valid
    // after the call.
    pointer = static_cast<const UInt8*>(fallback);
    stride = 0;
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr)
        return;
    const ChannelInfo& info = data.GetChannel(channel);
    const int bytes = GetChannelFormatSize(info.format) * info.dimension;
    // A colour needs only the right total size, while the others must be plain floats of the exact
    // count. A normal with 4 components, for example, falls back to the default instead of being
    // read wrongly.
    const bool fits = channel == kShaderChannelColor ? bytes == 4 : (info.format == 0 && info.dimension == floatCount);
    if (!fits)
        return;
    const StreamInfo& stream = data.GetStream(info.stream);
    // Start of the vertex data, plus the start of the stream, plus the channel's place within one
    // vertex; the next vertex lies one stream stride further on.
    pointer = data.GetDataPtr() + stream.offset + info.offset;
    stride = (int)stream.stride;
}

typedef void (*MeshVertexWriter)(const MeshParticleSource&, const ColorRGBA32&, const Matrix4x4f&, const Matrix4x4f&,
                                 UInt8*&);
} // namespace

void ParticleSystemRenderer::SetMesh(int slot, PPtr<Mesh> mesh)
{
    if (slot < 0 || slot >= kMeshSlots)
        return;
    meshes[slot] = mesh;
    dynamic_array<UInt16>& cached = meshIndices[slot];
    // Emptied before the mesh is resolved, so that a null mesh or a failure leaves the slot
    // without the old mesh's triangles.
    cached.resize_uninitialized(0);
    const Mesh* resolved = mesh.Resolve();
    if (!resolved)
        return;
    MeshIndexList triangles;
    resolved->GetTriangles(triangles);
    for (UInt32 index : triangles)
        if (index > 0xFFFFu)
        {
            // One index too large for 16 bits drops the whole list, since a partial one would draw
            // a broken mesh. GetMeshSources treats the empty list as an empty slot.
            cached.resize_uninitialized(0);
            return;
        }
        else
            cached.push_back((UInt16)index);
}

// Packs the usable slots at the front of out and returns how many there are. The sources borrow
// the pointers of the mesh data and of the cached indices, so they hold only while neither is
// changed.
int ParticleSystemRenderer::GetMeshSources(MeshParticleSource out[kMeshSlots]) const
{
    int n = 0;
    for (int slot = 0; slot < kMeshSlots; ++slot)
    {
        const dynamic_array<UInt16>& indices = meshIndices[slot];
        const Mesh* mesh = meshes[slot].Resolve();
        // The first empty slot ends the list: with meshes in slots 0 and 2 only, the result is 1.
        // A slot whose indices do not fit its mesh is merely skipped, and later ones still count.
        if (indices.empty() || !mesh || mesh->GetVertexCount() == 0 || !mesh->GetVertexData().GetDataPtr())
            break;
        const int vertexCount = (int)mesh->GetVertexCount();
        bool inRange = true;
        for (UInt16 index : indices)
            inRange = inRange && (int)index < vertexCount;
        // Indices cached for another mesh would read past this one's vertices.
        if (!inRange)
            continue;
        const VertexData& data = mesh->GetVertexData();
        MeshParticleSource& source = out[n++];
        source = MeshParticleSource();
        source.vertexCount = vertexCount;
        BindChannel(data, kShaderChannelVertex, 3, &kDefaultPosition, source.positions, source.positionStride);
        BindChannel(data, kShaderChannelNormal, 3, &kDefaultNormal, source.normals, source.normalStride);
        BindChannel(data, kShaderChannelTangent, 4, &kDefaultTangent, source.tangents, source.tangentStride);
        BindChannel(data, kShaderChannelTexCoord0, 2, &kDefaultUV, source.uvs, source.uvStride);
        BindChannel(data, kShaderChannelColor, 4, &kDefaultColor, source.colors, source.colorStride);
        source.indexCount = (int)indices.size();
        source.indices = indices.data();
    }
    return n;
}

void ParticleSystemRenderer::DrawMeshParticles(const ParticleSystemRenderer& renderer,
                                               const ShaderChannelBindings& channels, const ParticleBuffer& particles,
                                               const RenderArrays& arrays, const Matrix4x4f& view,
                                               const Matrix4x4f& emitterMatrix)
{
    MeshParticleSource sources[kMeshSlots];
    const int n = renderer.GetMeshSources(sources);
    if (n == 0)
        return;
    UInt32 mask = channels.GetSourceMap() & (kNormalBit | kTangentBit);
    // No writer handles tangents without normals, so the mask ends up as neither, normals only, or
    // both, which are the three cases chosen from below.
    if (mask & kTangentBit)
        mask |= kNormalBit;
    MeshVertexWriter writer = WriteMeshVerticesPositions;
    if (mask == (kNormalBit | kTangentBit))
        writer = WriteMeshVerticesFull;
    else if (mask == kNormalBit)
        writer = WriteMeshVerticesNormals;
    // The chunk's layout has to match what the chosen writer stores per vertex, or the cursor
    // would drift from one vertex to the next.
    const UInt32 chunkMask = mask | kAlwaysWritten;

    const int count = particles.GetCount();
    // Each particle's source, drawn once from its seed.
    dynamic_array<UInt8> choice(kParticleFrameLabel);
    choice.resize_uninitialized((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        // Seeding from the particle's own seed gives it the same mesh on every draw, as long as
        // the number of sources stays the same.
        ParticleRandom random(particles.randomSeed[(size_t)i], kMeshSourceOffset);
        // The first k with k / n <= f <= (k + 1) / n.
        const float f = random.GetFloat();
        // With n = 3 and f = 0.5, 0.5 exceeds 1/3 but not 2/3, so k is 1. The bound n - 1 keeps f
        // = 1 in the last source even if the division rounds down.
        int k = 0;
        while (k < n - 1 && f > (float)(k + 1) / (float)n)
            ++k;
        choice[(size_t)i] = (UInt8)k;
    }

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& buffer = device.GetDynamicVBO();
    for (int first = 0; first < count;)
    {
        // A first pass only counts how many particles fit, because the chunk must be requested
        // with its exact size before anything is written.
        int end = first;
        int vertices = 0, indices = 0;
        while (end < count)
        {
            const MeshParticleSource& source = sources[choice[(size_t)end]];
            const bool fits = vertices + source.vertexCount < kMaxBatchVertices &&
                              indices + source.indexCount < kMaxBatchIndices;
            // The first particle is accepted even when it breaks a limit alone, so each batch
            // makes progress. Its base is 0, so its cached indices still fit 16 bits. With 12000
            // indices per mesh, two particles make 24000 and a third would reach 36000, so it
            // starts the next batch.
            if (!fits && end > first)
                break;
            vertices += source.vertexCount;
            indices += source.indexCount;
            ++end;
        }
        void* vertexOut = nullptr;
        UInt16* indexOut = nullptr;
        if (!buffer.GetChunk(chunkMask, (uint32_t)vertices, (uint32_t)indices, kDrawIndexedTriangles, &vertexOut,
                             &indexOut) ||
            !vertexOut || !indexOut)
        {
            WarningString("The streaming vertex buffer refused a particle mesh batch; the rest of the particle "
                          "system is not drawn this frame.");
            // Batches before this one are already drawn; only the remaining particles are left
            // out.
            return;
        }
        UInt8* cursor = static_cast<UInt8*>(vertexOut);
        int base = 0;
        for (int i = first; i < end; ++i)
        {
            const size_t k = (size_t)i;
            const MeshParticleSource& source = sources[choice[k]];
            Vector3f axis = particles.usesAxisOfRotation ? particles.axisOfRotation[k] : Vector3f(0.0f, 1.0f, 0.0f);
            const float length = Magnitude(axis);
            // An axis of almost no length cannot be normalised, so the particle turns about the y
            // axis instead.
            axis = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
            // A quaternion takes the sine and cosine of half the angle, and the rotation is in
            // radians. A rotation of pi about y gives (0, 1, 0, 0).
            const float half = particles.rotation[k] * 0.5f;
            const float s = std::sin(half);
            const Quaternionf q(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
            Matrix4x4f turn;
            turn.SetTR(particles.position[k], q);
            // Two matrices go to the writer: turn keeps the pure rotation and position, while
            // placed also carries the size.
            Matrix4x4f placed = turn;
            const float size = arrays.sizes[i];
            // Only the upper 3x3 part is scaled. The translation column stays as it is, so the
            // mesh grows about the particle's position and does not move away from it.
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    placed.Get(row, column) *= size;
            writer(source, arrays.colors[i], placed, turn, cursor);
            // Each mesh numbers its vertices from 0, so its indices are shifted past the meshes
            // already in the batch: with base 24, index 3 becomes 27.
            for (int j = 0; j < source.indexCount; ++j)
                *indexOut++ = (UInt16)(source.indices[j] + base);
            // Must advance by exactly the number of vertices the writer stored for this particle.
            base += source.vertexCount;
        }
        buffer.ReleaseChunk((uint32_t)vertices, (uint32_t)indices);
        device.SetViewMatrix(view.m_Data);
        // The vertices are in the particles' simulation space; the emitter matrix takes them to
        // world space and is the identity when they are there already.
        device.SetWorldMatrix(emitterMatrix.m_Data);
        buffer.DrawChunk(channels);
        first = end;
    }
}
