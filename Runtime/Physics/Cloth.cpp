/*
 * Carries cloth data from a Mesh to the physics kit and back to the arrays that are drawn.
 * BuildMeshData has to run first, since SetupClothDescriptor gives the kit pointers into the
 * arrays it sizes and cooks the kit's mesh from them. After that, FixedUpdate sends acceleration
 * and wake requests each step, and UpdateMeshData copies the kit's results, with any added
 * vertices and triangles, to the render side. The property setters store a value and pass it to a
 * live cloth, while m_SuspendCount decides whether that cloth sleeps. Cleanup gives the kit
 * objects back but leaves the arrays in place.
 */
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Shaders/VertexChannels.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace ClothRandom
{
namespace
{
// Marsaglia's xorshift128, the state seeded with 1.
const UInt32 kSeed[4] = {1, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};
// One state serves every cloth in the process, so the numbers a cloth draws depend on how many
// draws came before. At least one word must be non-zero, because an all-zero state yields only
// zeros from then on.
UInt32 g_State[4] = {kSeed[0], kSeed[1], kSeed[2], kSeed[3]};
} // namespace

// InitClass hooks this to the level unload callback, so after an unload the same order of draws
// gives the same numbers again.
void Reset()
{
    for (int i = 0; i < 4; ++i)
        g_State[i] = kSeed[i];
}

UInt32 Next()
{
    // t must be taken from the oldest word before the moves below overwrite it. For the first draw
    // after Reset, t = 1 ^ (1 << 11) = 0x801, and the new last word is 0xDBFFE6DC ^ 0x1B7F ^ 0x801
    // ^ 0x8 = 0xDBFFF5AA.
    UInt32 t = g_State[0] ^ (g_State[0] << 11);
    g_State[0] = g_State[1];
    g_State[1] = g_State[2];
    g_State[2] = g_State[3];
    g_State[3] = g_State[3] ^ (g_State[3] >> 19) ^ t ^ (t >> 8);
    return g_State[3];
}

// Only the low 23 bits are used, which a float holds exactly, so both 0 and 1 can come out.
float NextUniform()
{
    // 1.1920930e-07 is the float of bit pattern 0x34000001, the one nearest to 1 / 8388607.
    return float(Next() & 0x7FFFFFu) * 1.1920930e-07f;
}
} // namespace ClothRandom

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(Cloth, true)

template <class TransferFunction>
void Cloth::TransferClothBase(TransferFunction& transfer)
{
    // The order of these calls is the order of the values in a binary stream; moving one changes
    // the layout for reading and writing alike. m_Mesh is not among them.
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // The two bools before this can leave the stream misaligned, so it is padded before the float
    // vectors follow.
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration", 0x200000);
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration", 0x200000);
}

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass is concerned with object references, and the values in TransferClothBase are
    // plain numbers and flags, so the base class is all it has to visit.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TransferClothBase(transfer);
}

// The body of TransferClothBase is defined in this source file alone, so the explicit
// instantiations below are what derived classes in other source files link against.
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Cloth)

template void Cloth::TransferClothBase(BinaryWriteTransfer&);
template void Cloth::TransferClothBase(BinaryReadTransfer&);
template void Cloth::TransferClothBase(TypeTreeBuilder&);

Cloth::Cloth(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode),
      m_SimulationPositions(kMemPhysics),
      m_RenderPositions(kMemPhysics),
      m_SimulationNormals(kMemPhysics),
      m_RenderNormals(kMemPhysics),
      m_SimulationIndices(kMemPhysics),
      m_RenderIndices(kMemPhysics),
      m_Tangents(kMemPhysics),
      m_UV0(kMemPhysics),
      m_UV1(kMemPhysics),
      m_Colors(kMemPhysics),
      m_ParentIndices(kMemPhysics),
      m_WeldMap(kMemPhysics),
      m_FirstRenderVertex(kMemPhysics),
      m_ListNode(this)
{
}

Cloth::~Cloth()
{
    m_ListNode.RemoveFromList();
    // The member arrays still exist at this point, and the kit cloth holds pointers into them, so
    // it has to go first. A virtual call in a destructor resolves to Cloth::Cleanup, so the extra
    // work of an override belongs in the derived destructor.
    Cleanup();
}

void Cloth::InitClass()
{
    GetGlobalCallbacks().Register(kCallbackAfterLevelUnload, &ClothRandom::Reset);
}

void Cloth::CleanupClass()
{
    // Must name the same event and function as InitClass, or the registration stays in the table.
    GetGlobalCallbacks().Unregister(kCallbackAfterLevelUnload, &ClothRandom::Reset);
}

std::string Cloth::Describe() const
{
    GameObject* gameObject = GetGameObject();
    return std::string(Object::ClassIDToName(GetClassID())) + " on '" + (gameObject ? gameObject->GetName() : "") + "'";
}

// Loading can write the fields without going through the setters, so OnAfterLoad asks here before
// it keeps or makes a cloth. The first bad value ends the check, which gives one message however
// many are bad.
bool Cloth::CheckFinite()
{
    const float values[] = {m_BendingStiffness,       m_StretchingStiffness,    m_Damping,
                            m_Thickness,              m_ExternalAcceleration.x, m_ExternalAcceleration.y,
                            m_ExternalAcceleration.z, m_RandomAcceleration.x,   m_RandomAcceleration.y,
                            m_RandomAcceleration.z};
    for (float value : values)
    {
        if (!std::isfinite(value))
        {
            ErrorStringObject(Describe() + " has cloth values that are not finite numbers; no cloth is made.",
                              GetInstanceID());
            return false;
        }
    }
    return true;
}

void Cloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_BendingStiffness = 0;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::AddToManager()
{
    // The node that joins the list here is the one that RemoveFromManager and the destructor
    // unlink.
    GetFixedBehaviourManager().AddBehaviour(m_ListNode, 0);
}

void Cloth::RemoveFromManager()
{
    m_ListNode.RemoveFromList();
}

// Both arrays are tested because a skinned cloth keeps its weld map yet has no render arrays, and
// so shows the simulation arrays. The pointers go stale when an array reallocates, so this has to
// run again after a resize or an append.
void Cloth::PointCurrentArrays()
{
    bool render = !m_WeldMap.empty() && !m_RenderPositions.empty();
    m_CurrentPositions = render ? m_RenderPositions.data() : m_SimulationPositions.data();
    m_CurrentNormals = render ? m_RenderNormals.data() : m_SimulationNormals.data();
    m_CurrentIndices = render ? m_RenderIndices.data() : m_SimulationIndices.data();
}

// Every false return comes before a member is changed, so a refused mesh leaves the earlier arrays
// and counts as they were. copies is how many sets of welded vertices and indices to make room
// for. It is expected to be at least 1, since copies - 1 serves as an unsigned factor below.
bool Cloth::BuildMeshData(bool skinned, int copies)
{
    Mesh* mesh = m_Mesh.Resolve();
    if (!mesh)
        return false;
    dynamic_array<Vector3f> positions(kMemPhysics);
    dynamic_array<UInt16> indices(kMemPhysics);
    dynamic_array<int32_t> remap(kMemPhysics);
    if (!ExtractCollisionData(*mesh, positions, indices, remap))
        return false;
    const UInt32 meshVertices = mesh->GetVertexCount();
    // The mesh vertex count is bounded too, because render indices point at mesh vertices and are
    // narrowed to UInt16. A count of 65535 passes and 65536 is refused.
    if (positions.size() > 0xFFFFu || indices.size() > 0xFFFFu || meshVertices > 0xFFFFu)
    {
        ErrorStringObject(std::string("Cloth mesh '") + mesh->GetName() +
                              "' has more welded vertices or indices than 16-bit indices hold; no cloth is made.",
                          mesh->GetInstanceID());
        return false;
    }
    m_SimulatedVertexCount = UInt32(positions.size());
    m_SimulatedIndexCount = UInt32(indices.size());
    m_WeldMap.resize_uninitialized(remap.size());
    for (size_t i = 0; i < remap.size(); ++i)
        m_WeldMap[i] = UInt16(remap[i]);
    // Welded vertex -> the first mesh vertex that welded into it.
    m_FirstRenderVertex.resize_initialized(m_SimulatedVertexCount, 0xFFFFFFFFu);
    // Running backwards lets the lowest mesh vertex write last and win. If mesh vertices 0, 1, 2,
    // 3 weld to 0, 1, 0, 2, entry 0 first gets 2 and then 0, and entry 2 gets 3.
    for (UInt32 i = meshVertices; i-- > 0;)
        m_FirstRenderVertex[m_WeldMap[i]] = i;

    const VertexData& vertexData = mesh->GetVertexData();
    const StrideIterator<Vector2f> uv0 = vertexData.MakeStrideIterator<Vector2f>(kChannelUV);
    const StrideIterator<Vector2f> uv1 = vertexData.MakeStrideIterator<Vector2f>(kChannelUV2);
    const StrideIterator<ColorRGBA32> colors = vertexData.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    const StrideIterator<Vector3f> normals = vertexData.MakeStrideIterator<Vector3f>(kChannelNormal);
    const StrideIterator<Vector4f> tangents = vertexData.MakeStrideIterator<Vector4f>(kChannelTangent);
    if (!skinned)
    {
        // The map goes when every mesh vertex shows the same attributes as the first one of its
        // welded vertex: the simulation arrays then draw directly.
        bool differs = false;
        // UVs and colors decide, and a channel the mesh lacks is skipped; normals and tangents do
        // not enter the test. A vertex that is itself the first of its group has nothing to differ
        // from.
        for (UInt32 i = 0; i < meshVertices && !differs; ++i)
        {
            UInt32 first = m_FirstRenderVertex[m_WeldMap[i]];
            if (first == i)
                continue;
            if (uv0.pointer && (uv0[i].x != uv0[first].x || uv0[i].y != uv0[first].y))
                differs = true;
            if (uv1.pointer && (uv1[i].x != uv1[first].x || uv1[i].y != uv1[first].y))
                differs = true;
            if (colors.pointer && (colors[i].r != colors[first].r || colors[i].g != colors[first].g ||
                                   colors[i].b != colors[first].b || colors[i].a != colors[first].a))
                differs = true;
        }
        if (!differs)
            m_WeldMap.clear();
    }

    // The kit writes into these arrays in place, so room for torn vertices has to exist up front.
    // With 100 welded vertices and copies = 2 the arrays hold 200, of which the first 100 are
    // filled now.
    const UInt32 vertexCapacity =
        std::max({m_SimulatedVertexCount, m_KitVertexCount, UInt32(copies) * m_SimulatedVertexCount});
    const UInt32 indexCapacity = std::max(m_SimulatedIndexCount, UInt32(copies) * m_SimulatedIndexCount);
    m_SimulationPositions.resize_initialized(vertexCapacity, Vector3f(0, 0, 0));
    m_SimulationNormals.resize_initialized(vertexCapacity, Vector3f(0, 0, 0));
    for (UInt32 k = 0; k < m_SimulatedVertexCount; ++k)
        m_SimulationPositions[k] = positions[k];
    m_SimulationIndices.clear();
    m_SimulationIndices.resize_initialized(indexCapacity, 0);
    for (UInt32 k = 0; k < m_SimulatedIndexCount; ++k)
        m_SimulationIndices[k] = indices[k];
    // An empty parent table makes SetupClothDescriptor offer the kit no parent buffer.
    if (copies >= 2)
        m_ParentIndices.resize_initialized(vertexCapacity, 0);
    else
        m_ParentIndices.clear();

    const bool useMap = !m_WeldMap.empty() && !skinned;
    if (useMap)
    {
        // These triangles index mesh vertices, unlike the welded m_SimulationIndices, so
        // duplicates at one position can keep their own UVs and colors.
        MeshIndexList triangles(kMemPhysics);
        mesh->GetTriangles(triangles);
        m_RenderIndices.clear();
        m_RenderIndices.reserve(triangles.size() + size_t(copies - 1) * m_SimulatedIndexCount);
        for (UInt32 index : triangles)
            m_RenderIndices.push_back(UInt16(index));
        // Each vertex the kit adds needs one more render vertex. With 120 mesh vertices, 100
        // welded ones and copies = 2, that is 120 + 100 = 220.
        const size_t renderCapacity = meshVertices + size_t(copies - 1) * m_SimulatedVertexCount;
        m_RenderPositions.resize_initialized(renderCapacity, Vector3f(0, 0, 0));
        m_RenderNormals.resize_initialized(renderCapacity, Vector3f(0, 0, 0));
        m_RenderVertexCount = meshVertices;
        m_RenderIndexCount = UInt32(triangles.size());
    }
    else
    {
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_RenderIndices.clear();
        m_RenderVertexCount = m_SimulatedVertexCount;
        m_RenderIndexCount = m_SimulatedIndexCount;
    }
    // Has to follow the sizing or clearing of the render arrays, which decides both the choice of
    // arrays and their addresses.
    PointCurrentArrays();

    if (normals.pointer)
    {
        if (useMap || skinned)
        {
            // Several mesh vertices can share a welded one, and the last of them in mesh order
            // sets its normal.
            for (UInt32 i = 0; i < meshVertices; ++i)
                m_SimulationNormals[m_WeldMap.empty() ? i : m_WeldMap[i]] = normals[i];
        }
        else
        {
            // With the map gone, the normal comes from the first mesh vertex of each group, the
            // same one that supplies the UVs and colors.
            for (UInt32 k = 0; k < m_SimulatedVertexCount; ++k)
                m_SimulationNormals[k] = normals[m_FirstRenderVertex[k]];
        }
    }
    else
    {
        LogEngineMessage("Cloth simulation requires normals!", 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        for (Vector3f& n : m_SimulationNormals)
            n = Vector3f(0, 0, 0);
    }
    if (useMap)
    {
        // Gives the render arrays the mesh's own shape until UpdateMeshData first runs; they were
        // just sized with zeros.
        for (UInt32 i = 0; i < meshVertices; ++i)
        {
            m_RenderPositions[i] = m_SimulationPositions[m_WeldMap[i]];
            m_RenderNormals[i] = m_SimulationNormals[m_WeldMap[i]];
        }
    }

    // The render attributes: one per render vertex, each from the mesh vertex it shows.
    m_UV0.clear();
    m_UV1.clear();
    m_Colors.clear();
    m_Tangents.clear();
    if (!skinned)
    {
        const UInt32 count = m_RenderVertexCount;
        // With the map, render vertex r is mesh vertex r. Without it, r is a welded vertex and
        // must be taken back to its first mesh vertex: in the 0, 1, 0, 2 weld above, render vertex
        // 2 reads mesh vertex 3.
        auto source = [&](UInt32 r) { return useMap ? r : m_FirstRenderVertex[r]; };
        for (UInt32 r = 0; r < count; ++r)
        {
            if (uv0.pointer)
                m_UV0.push_back(uv0[source(r)]);
            if (uv1.pointer)
                m_UV1.push_back(uv1[source(r)]);
            if (colors.pointer)
                m_Colors.push_back(colors[source(r)]);
            if (tangents.pointer)
                m_Tangents.push_back(tangents[source(r)]);
        }
    }
    return true;
}

// Needs the arrays and counts from BuildMeshData, and cooks only the used part, not the spare room
// behind it. The caller has to expect null and owns the mesh otherwise.
PhysicsKit::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    PhysicsKit::ClothMeshDesc desc;
    desc.numVertices = m_SimulatedVertexCount;
    desc.numTriangles = m_SimulatedIndexCount / 3;
    // Three 4-byte floats per point and three 2-byte indices per triangle, matching Vector3f and
    // UInt16 storage.
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 6;
    desc.points = m_SimulationPositions.data();
    desc.triangles = m_SimulationIndices.data();
    desc.flags = tearable ? 258u : 2u;
    MemoryStream stream(nullptr, 0);
    if (!sdk || !PhysicsKit::CookClothMesh(desc, stream))
    {
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
        return nullptr;
    }
    return sdk->createClothMesh(stream);
}

// The kit receives addresses of member arrays and counters, not copies, so the component must stay
// where it is and the simulation arrays must not reallocate while the kit cloth lives.
void Cloth::SetupClothDescriptor(PhysicsKit::ClothDesc& desc, bool tearable)
{
    PhysicsKit::ClothMeshData& data = desc.meshData;
    data.verticesPosBegin = m_SimulationPositions.data();
    data.verticesPosByteStride = 12;
    // The full size is given, spare room included; the used count travels separately through
    // m_KitVertexCount.
    data.maxVertices = UInt32(m_SimulationPositions.size());
    data.numVerticesPtr = &m_KitVertexCount;
    if (!m_SimulationNormals.empty())
    {
        data.verticesNormalBegin = m_SimulationNormals.data();
        data.verticesNormalByteStride = 12;
    }
    data.indicesBegin = m_SimulationIndices.data();
    data.indicesByteStride = 2;
    data.maxIndices = UInt32(m_SimulationIndices.size());
    data.numIndicesPtr = &m_KitIndexCount;
    data.flags = PhysicsKit::kClothMesh16BitIndices;
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = 2;
        data.maxParentIndices = UInt32(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_KitParentIndexCount;
    }
    GameObject* gameObject = GetGameObject();
    desc.collisionGroup = UInt16(gameObject ? gameObject->GetLayer() : 0);
    // This is null when cooking fails, so the caller has to check it before making a cloth from
    // the descriptor.
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    // Changes one flag and keeps the other bits the descriptor already carries.
    auto set = [&desc](UInt32 flag, bool on) {
        desc.flags = on ? (desc.flags | flag) : (desc.flags & ~flag);
    };
    set(PhysicsKit::kClothBending, m_BendingStiffness > 0);
    set(PhysicsKit::kClothDamping, m_Damping > 0);
    set(PhysicsKit::kClothGravity, m_UseGravity);
    set(PhysicsKit::kClothSelfCollision, m_SelfCollision);
}

// Accepts null, which is what a failed cook leaves in the descriptor.
void Cloth::ReleaseClothMesh(PhysicsKit::ClothMesh* mesh)
{
    if (mesh)
        if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
            sdk->releaseClothMesh(*mesh);
}

// Without a kit cloth there is nothing to do: the setters have stored the value, and
// SetupClothDescriptor derives the flags from the fields later.
void Cloth::SetClothFlag(UInt32 flag, bool on)
{
    if (!m_Cloth)
        return;
    UInt32 flags = m_Cloth->getFlags();
    m_Cloth->setFlags(on ? (flags | flag) : (flags & ~flag));
}

bool Cloth::ReportNotFinite(const char* setting, float value) const
{
    if (std::isfinite(value))
        return false;
    const std::string message = Describe() + ": " + setting + " is " + FormatString("%g", double(value)) +
                                "; value must be a finite number, the setting is left as it was.";
    LogEngineMessage(message.c_str(), 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
    return true;
}

namespace
{
// A finite value clamped into [0, 1] (above 0 when aboveZero; such a value is then 0), with the
// message of the bound it passed; false, and nothing to set, for a value that is not a number.
bool ClampedToUnit(const Cloth& cloth, float& value, bool aboveZero, bool notFinite)
{
    // The caller passes in the result of ReportNotFinite because that method is protected and a
    // free function cannot call it. The warning has been logged by then.
    if (notFinite)
        return false;
    // For example, -0.5 becomes 0 and 1.5 becomes 1, and the setter goes on with the clamped
    // value.
    if (aboveZero ? value <= 0 : value < 0)
    {
        ErrorStringObject(aboveZero ? "value must be greater than 0" : "value must be greater than or equal to 0",
                          cloth.GetInstanceID());
        value = 0;
    }
    else if (value > 1)
    {
        ErrorStringObject("value must be smaller than or equal to 1", cloth.GetInstanceID());
        value = 1;
    }
    return true;
}
} // namespace

void Cloth::SetThickness(float value)
{
    if (ReportNotFinite("m_Thickness", value))
        return;
    // Thickness has a lower bound only; unlike the stiffness and damping values it is not capped
    // at 1.
    if (value <= 0)
    {
        ErrorStringObject("value must be greater than 0", GetInstanceID());
        value = 0;
    }
    // The comparison has to come before the store, and it uses the clamped value, so setting -1 on
    // a thickness of 0 requests no wake.
    if (value != m_Thickness)
        m_WakeFlag = true;
    m_Thickness = value;
    if (m_Cloth)
    {
        m_Cloth->setThickness(value);
        m_Cloth->setSelfCollisionThickness(value);
    }
}

void Cloth::SetBendingStiffness(float value)
{
    if (!ClampedToUnit(*this, value, false, ReportNotFinite("m_BendingStiffness", value)))
        return;
    if (value != m_BendingStiffness)
        m_WakeFlag = true;
    m_BendingStiffness = value;
    if (m_Cloth)
    {
        // A value of 0 is not sent to the kit; clearing the flag turns bending off instead.
        if (value > 0)
            m_Cloth->setBendingStiffness(value);
        SetClothFlag(PhysicsKit::kClothBending, value > 0);
    }
}

void Cloth::SetStretchingStiffness(float value)
{
    if (!ClampedToUnit(*this, value, true, ReportNotFinite("m_StretchingStiffness", value)))
        return;
    if (value != m_StretchingStiffness)
        m_WakeFlag = true;
    m_StretchingStiffness = value;
    // Stretching has no flag to switch it off, so the value is passed on even when it was clamped
    // to 0.
    if (m_Cloth)
        m_Cloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    if (!ClampedToUnit(*this, value, false, ReportNotFinite("m_Damping", value)))
        return;
    if (value != m_Damping)
        m_WakeFlag = true;
    m_Damping = value;
    if (m_Cloth)
    {
        // Handled like bending: 0 clears the flag and leaves the kit's coefficient alone.
        if (value > 0)
            m_Cloth->setDampingCoefficient(value);
        SetClothFlag(PhysicsKit::kClothDamping, value > 0);
    }
}

void Cloth::SetUseGravity(bool value)
{
    if (value != m_UseGravity)
        m_WakeFlag = true;
    m_UseGravity = value;
    SetClothFlag(PhysicsKit::kClothGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (value != m_SelfCollision)
        m_WakeFlag = true;
    m_SelfCollision = value;
    SetClothFlag(PhysicsKit::kClothSelfCollision, value);
}

void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    // One bad component rejects the whole vector, and the short circuit stops at the first, so a
    // call logs at most one warning. An accepted value reaches the kit in the next FixedUpdate.
    if (ReportNotFinite("m_ExternalAcceleration.x", value.x) || ReportNotFinite("m_ExternalAcceleration.y", value.y) ||
        ReportNotFinite("m_ExternalAcceleration.z", value.z))
        return;
    if (!(value == m_ExternalAcceleration))
        m_WakeFlag = true;
    m_ExternalAcceleration = value;
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (ReportNotFinite("m_RandomAcceleration.x", value.x) || ReportNotFinite("m_RandomAcceleration.y", value.y) ||
        ReportNotFinite("m_RandomAcceleration.z", value.z))
        return;
    if (!(value == m_RandomAcceleration))
        m_WakeFlag = true;
    m_RandomAcceleration = value;
}

void Cloth::FixedUpdate()
{
    if (m_Cloth)
    {
        // Three numbers are drawn per step even when m_RandomAcceleration is zero, so each live
        // cloth advances the shared sequence by the same amount.
        float r[3];
        for (float& value : r)
            value = ClothRandom::NextUniform();
        const Vector3f& a = m_RandomAcceleration;
        // Each axis adds a * (1 - 2r), which runs from a at r = 0 to -a at r = 1. With a.x = 10
        // and r[0] = 0.25 that is 7.5 - 2.5 = 5.
        Vector3f acceleration(m_ExternalAcceleration.x + (a.x * (1 - r[0]) - a.x * r[0]),
                              m_ExternalAcceleration.y + (a.y * (1 - r[1]) - a.y * r[1]),
                              m_ExternalAcceleration.z + (a.z * (1 - r[2]) - a.z * r[2]));
        m_Cloth->setExternalAcceleration(ToKit(acceleration));
        // A changed property must not wake a cloth that Sleep put to rest; WakeUp does that once
        // the suspension ends.
        if (m_WakeFlag && !m_SleepingByUs)
            m_Cloth->wakeUp(0.4f);
    }
    // Cleared without a kit cloth too, so a request lasts no longer than one step.
    m_WakeFlag = false;
}

void Cloth::Sleep()
{
    // A cloth the kit has already put to rest is not marked as ours, so ending a suspension does
    // not stir a cloth that had settled by itself.
    if (m_Cloth && !m_Cloth->isSleeping())
    {
        m_SleepingByUs = true;
        m_Cloth->putToSleep();
    }
}

void Cloth::WakeUp()
{
    if (m_SleepingByUs)
    {
        m_SleepingByUs = false;
        if (m_Cloth)
            m_Cloth->wakeUp(0.4f);
    }
}

void Cloth::AddSuspend(bool add)
{
    // Counts reasons, so every add needs its matching removal. A cloth that is both disabled and
    // invisible stands at 2; enabling it gives 1 and it sleeps on, and showing it gives 0 and
    // wakes it. The count is kept without a kit cloth as well, for OnAfterLoad to read.
    m_SuspendCount += add ? 1 : -1;
    if (!m_Cloth)
        return;
    if (m_SuspendCount != 0)
        Sleep();
    else
        WakeUp();
}

void Cloth::SetEnabled(bool enabled)
{
    // Returning on an unchanged state keeps the suspend count balanced. The test has to come
    // before the base call, which changes what GetEnabled gives.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    AddSuspend(!enabled);
}

void Cloth::ReceiveAsKit(const Vector3f* positions, const Vector3f* normals, UInt32 vertexCount, const UInt16* indices,
                         UInt32 indexCount, const UInt16* parents, UInt32 parentCount)
{
    // Input beyond the array sizes is cut off. The position count also covers the normals, since
    // BuildMeshData gives both arrays the same size.
    vertexCount = std::min(vertexCount, UInt32(m_SimulationPositions.size()));
    indexCount = std::min(indexCount, UInt32(m_SimulationIndices.size()));
    parentCount = std::min(parentCount, UInt32(m_ParentIndices.size()));
    for (UInt32 i = 0; i < vertexCount; ++i)
    {
        m_SimulationPositions[i] = positions[i];
        if (normals)
            m_SimulationNormals[i] = normals[i];
    }
    for (UInt32 i = 0; i < indexCount; ++i)
        m_SimulationIndices[i] = indices[i];
    for (UInt32 i = 0; i < parentCount; ++i)
        m_ParentIndices[i] = parents[i];
    // Only the kit's counts move here; the simulated counts stay behind, and that gap is how
    // UpdateMeshData notices added vertices and triangles.
    m_KitVertexCount = vertexCount;
    m_KitIndexCount = indexCount;
    m_KitParentIndexCount = parentCount;
}

void Cloth::UpdateMeshData()
{
    const bool useMap = !m_WeldMap.empty() && !m_RenderPositions.empty();
    if (m_KitVertexCount > m_SimulatedVertexCount)
    {
        // The kit added vertices (it tore the cloth): each new render vertex shows its new
        // simulation vertex with the attributes of the vertex it was torn from.
        const UInt32 added = m_KitVertexCount - m_SimulatedVertexCount;
        // a is the first new simulation vertex and b the first new render vertex; b must be read
        // before the map grows. With 4 welded and 6 mesh vertices, one added vertex becomes
        // simulation vertex 4 and render vertex 6.
        const UInt32 a = m_SimulatedVertexCount;
        const UInt32 b = useMap ? UInt32(m_WeldMap.size()) : a;
        m_FirstRenderVertex.resize_initialized(a + added, 0);
        for (UInt32 i = 0; i < added; ++i)
        {
            if (useMap)
                m_WeldMap.push_back(UInt16(a + i));
            m_FirstRenderVertex[a + i] = b + i;
        }
        // Without the map, attributes are indexed by simulation vertex, while the table's original
        // entries still name mesh vertices, so the parent is used directly.
        auto element = [&](UInt32 parent) { return useMap ? m_FirstRenderVertex[parent] : parent; };
        auto extend = [&](auto& attribute) {
            if (attribute.empty())
                return;
            attribute.resize_uninitialized(b + added);
            for (UInt32 i = 0; i < added; ++i)
            {
                // Continuing the example, if vertex 4 has parent 2, attribute 6 is copied from the
                // first render vertex of 2. A parent outside the tables, or one whose render
                // vertex is not below b, falls back to element 0.
                UInt32 parent = a + i < m_ParentIndices.size() ? m_ParentIndices[a + i] : 0;
                UInt32 from = parent < m_FirstRenderVertex.size() ? element(parent) : 0;
                attribute[b + i] = from < b ? attribute[from] : attribute[0];
            }
        };
        extend(m_UV0);
        extend(m_UV1);
        extend(m_Colors);
        extend(m_Tangents);
        m_SimulatedVertexCount = m_KitVertexCount;
        m_RenderVertexCount += added;
    }
    if (useMap)
    {
        // The map has its new entries by now, so added render vertices get their positions in this
        // same pass.
        const UInt32 count = std::min(UInt32(m_WeldMap.size()), UInt32(m_RenderPositions.size()));
        for (UInt32 i = 0; i < count; ++i)
        {
            m_RenderPositions[i] = m_SimulationPositions[m_WeldMap[i]];
            m_RenderNormals[i] = m_SimulationNormals[m_WeldMap[i]];
        }
        if (m_KitIndexCount > m_SimulatedIndexCount)
        {
            // New triangles, each simulation index drawn through the render vertex that shows it.
            m_RenderIndices.resize_uninitialized(m_RenderIndexCount);
            // The vertex step has to come first, because new triangles may use vertices that were
            // only just entered in m_FirstRenderVertex. In the example, simulation index 4 is
            // drawn as 6.
            for (UInt32 k = m_SimulatedIndexCount; k < m_KitIndexCount; ++k)
            {
                UInt16 index = m_SimulationIndices[k];
                m_RenderIndices.push_back(
                    UInt16(index < m_FirstRenderVertex.size() ? m_FirstRenderVertex[index] : index));
            }
            m_RenderIndexCount += m_KitIndexCount - m_SimulatedIndexCount;
            m_SimulatedIndexCount = m_KitIndexCount;
        }
        // Appending may have moved the index storage, which would leave m_CurrentIndices pointing
        // at the old block.
        PointCurrentArrays();
    }
    else if (m_KitIndexCount > m_SimulatedIndexCount)
    {
        // The simulation indices are drawn directly here, so only the counts have to follow.
        m_SimulatedIndexCount = m_KitIndexCount;
        m_RenderIndexCount = m_KitIndexCount;
    }
}

void Cloth::Cleanup()
{
    if (m_Cloth)
    {
        // The mesh pointer must be fetched while the cloth still exists, and the mesh is released
        // only after the cloth that uses it.
        PhysicsKit::ClothMesh* mesh = m_Cloth->getClothMesh();
        m_Cloth->getScene().releaseCloth(*m_Cloth);
        ReleaseClothMesh(mesh);
        m_Cloth = nullptr;
    }
    // Zeroed counts make the arrays read as empty although their contents remain. The suspend
    // count is kept, so a later cloth still honors it.
    m_Scene = nullptr;
    m_SimulatedVertexCount = m_KitVertexCount = m_RenderVertexCount = 0;
    m_SimulatedIndexCount = m_KitIndexCount = m_RenderIndexCount = 0;
}

void Cloth::OnAfterLoad(int mode)
{
    if (m_Cloth)
    {
        // Sends the loaded values through the setters, which clamp them and update the kit. The
        // two accelerations need no call, as FixedUpdate reads their fields every step.
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::OnAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    // The setters above compare each field with itself and so request a wake only when they clamp.
    // An existing cloth therefore gets its wake flag set here.
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !CheckFinite())
        Cleanup();
    else if (m_Cloth)
        m_WakeFlag = true;
    else
        Create();
    // Runs after Create, so a cloth made for a disabled or suspended component is put to sleep at
    // once; with no cloth, Sleep does nothing.
    if (!GetEnabled() || m_SuspendCount != 0)
        Sleep();
}

void Cloth::Deactivate(int operation)
{
    Super::Deactivate(operation);
    Cleanup();
}
} // namespace Corva
