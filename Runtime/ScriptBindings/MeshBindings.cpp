// CorvaEngine.Mesh: whole vertex channels and index lists as managed arrays, submeshes, bounds,
// skinning data, blend-shape channels and combining, behind the mesh's script-access rule.
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/BlendShapeData.h"
#include "Runtime/Camera/Mesh/BlendShapeLookups.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Mesh/MeshCombiner.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingCombineInstance.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Supplies the element classes for the arrays built below. The manager is dereferenced unchecked,
// so the scripting manager must exist before a script can reach these calls.
const CommonScriptingClasses& Classes()
{
    return GetScriptingManager()->GetCommonClasses();
}

// The conversion raises instead of returning null, so the result can be dereferenced at once and
// callers need no check of their own.
Mesh& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Mesh>(self);
}

// Logs the refusal with the member's name and the mesh's; false when scripts may not touch it.
bool CanAccess(Mesh& mesh, const char* what)
{
    // Access is asked of the mesh on each call and not remembered, so a change in the mesh's state
    // takes effect at the next call.
    if (mesh.GetCanAccessFromScript())
        return true;
    ErrorString(FormatString("Not allowed to access %s on mesh '%s'", what, mesh.GetName()));
    return false;
}

// The same rule as CanAccess, worded for methods instead of properties: a refused GetTriangles on
// a mesh named Rock logs "Not allowed to call GetTriangles() on mesh 'Rock'".
bool CanCall(Mesh& mesh, const char* call)
{
    if (mesh.GetCanAccessFromScript())
        return true;
    ErrorString(FormatString("Not allowed to call %s on mesh '%s'", call, mesh.GetName()));
    return false;
}

// A null managed array counts as empty.
template <class T>
const T* ArrayData(MonoArray* array, UInt32& count)
{
    // The count is written on every path, which lets callers declare it without a value. The
    // returned pointer leads into the managed array itself, not to a copy, and is null whenever
    // the count is 0.
    count = array ? (UInt32)ScriptingArrayLength(array) : 0;
    return count ? ScriptingArrayElements<T>(array) : nullptr;
}

// The indices are unsigned 32-bit values and the managed elements are Int32; both are four bytes
// wide, so the data is copied as it stands.
MonoArray* IndexArray(const MeshIndexList& indices)
{
    return CreateScriptingArrayFromData(Classes().int32, indices.data(), (int)indices.size(), sizeof(UInt32));
}

// One element per vertex, read through the channel's stream stride and converted from the format
// it is stored in (half and byte channels of compressed meshes come back as floats, never read
// past their bytes); empty without the channel.
template <class T>
MonoArray* ChannelArray(Mesh& mesh, int channel, MonoClass* elementClass)
{
    const VertexData& data = mesh.GetVertexData();
    // Both tests are needed: a channel can be described while no vertex memory is held, and there
    // would then be nothing to copy from.
    const bool present = data.GetChannel(channel).dimension != 0 && data.GetDataPtr();
    const int count = present ? (int)mesh.GetVertexCount() : 0;
    MonoArray* array = ScriptingArrayNew(elementClass, count);
    // An empty array has no first element, so its address must not be taken for the copy below.
    if (!count)
        return array;
    // Describes the managed array as a vertex buffer with a single float channel in stream 0 at
    // offset 0, so the ordinary channel copy can fill it. The component count follows from the
    // element type: a 12-byte Vector3f gives 12 / 4 = 3, a 16-byte Vector4f gives 4.
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[channel] = ChannelInfo{0, 0, kChannelFormatFloat, UInt8(sizeof(T) / sizeof(float))};
    StreamInfo streams[kVertexStreamCount] = {};
    // The mask must name the same channel as the copy call, and the stride equals the element size
    // because managed elements lie back to back: 12 bytes for Vector3f, 8 for Vector2f.
    streams[0].channelMask = 1u << channel;
    streams[0].stride = UInt8(sizeof(T));
    // Source layout comes from the mesh and target layout from the two local tables; the copy
    // writes directly into the array, with no buffer in between.
    CopyChannels((UInt32)count, 1u << channel, data.GetChannels(), data.GetStreams(), data.GetDataPtr(), channels,
                 streams, static_cast<UInt8*>(ScriptingArrayElementPtr(array, 0, sizeof(T))));
    return array;
}

// The managed instance already exists when this runs; the call makes the native mesh that belongs
// to it.
void Mesh_Internal_Create(MonoObject* managed)
{
    CreateObjectForScript<Mesh>(managed, kMemBaseObject);
}

// The managed bool arrives as an int and is converted before use. Clearing is not behind the
// access check.
void Mesh_Clear(MonoObject* self, int keepVertexLayout)
{
    Self(self).Clear(ScriptingBoolToBool(keepVertexLayout));
}

void Mesh_Optimize(MonoObject* self)
{
    Self(self);
}

// No message when scripts may not touch the mesh.
void Mesh_MarkDynamic(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (mesh.GetCanAccessFromScript())
        mesh.MarkDynamic();
}

// A refusal is silent here too, unlike in the property getters and setters, which log one.
void Mesh_UploadMeshData(MonoObject* self, int markNoLongerReadable)
{
    Mesh& mesh = Self(self);
    if (mesh.GetCanAccessFromScript())
        mesh.UploadMeshData(ScriptingBoolToBool(markNoLongerReadable));
}

// Reports GetIsReadable, which is a different question from the GetCanAccessFromScript test that
// guards the channels.
unsigned char Mesh_get_isReadable(MonoObject* self) { return Self(self).GetIsReadable() ? 1 : 0; }
// Needs no script access, so the count can be read even where the vertices themselves are refused.
int Mesh_get_vertexCount(MonoObject* self) { return (int)Self(self).GetVertexCount(); }

// A refused read gives an empty array and not null, so script code can still take its length. Each
// call builds a new array: changing its elements leaves the mesh alone until the array is assigned
// back.
MonoArray* Mesh_get_vertices(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "vertices"))
        return ScriptingArrayNew(Classes().vector3, 0);
    return ChannelArray<Vector3f>(mesh, kChannelPosition, Classes().vector3);
}

// A null array is passed on as a null pointer with count 0, exactly like an empty one, and
// SetVertices decides what that means for the mesh.
void Mesh_set_vertices(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "vertices"))
        return;
    UInt32 count;
    const Vector3f* data = ArrayData<Vector3f>(values, count);
    mesh.SetVertices(data, count);
}

// A mesh without normals gives an empty array, not one zero vector per vertex; a script can tell
// the two apart by the length.
MonoArray* Mesh_get_normals(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "normals"))
        return ScriptingArrayNew(Classes().vector3, 0);
    return ChannelArray<Vector3f>(mesh, kChannelNormal, Classes().vector3);
}

// The count is handed over without being compared with the vertex count here, so any rule about
// matching lengths belongs to SetNormals.
void Mesh_set_normals(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "normals"))
        return;
    UInt32 count;
    const Vector3f* data = ArrayData<Vector3f>(values, count);
    mesh.SetNormals(data, count);
}

// Tangents are four floats each, so the element class and the template type must both be the
// four-component ones; ChannelArray derives its stride of 16 bytes from the template type alone.
MonoArray* Mesh_get_tangents(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "tangents"))
        return ScriptingArrayNew(Classes().vector4, 0);
    return ChannelArray<Vector4f>(mesh, kChannelTangent, Classes().vector4);
}

// Elements are read as Vector4f straight from the managed array, so managed and native vectors
// must share one layout.
void Mesh_set_tangents(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "tangents"))
        return;
    UInt32 count;
    const Vector4f* data = ArrayData<Vector4f>(values, count);
    mesh.SetTangents(data, count);
}

// The set is a template argument and not a parameter because the runtime calls with the managed
// signature, which has no place for it. Each instantiation is a function of its own that the table
// can point to: 0 serves uv and 1 serves uv2.
template <int set>
MonoArray* Mesh_get_uv(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, set == 0 ? "uv" : "uv2"))
        return ScriptingArrayNew(Classes().vector2, 0);
    return ChannelArray<Vector2f>(mesh, set == 0 ? kChannelUV : kChannelUV2, Classes().vector2);
}

// The mesh takes the set number here, while the getter has to translate it into a channel
// constant.
template <int set>
void Mesh_set_uv(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, set == 0 ? "uv" : "uv2"))
        return;
    UInt32 count;
    const Vector2f* data = ArrayData<Vector2f>(values, count);
    mesh.SetUVChannel(set, data, count);
}

// A null iterator pointer means there is no colour data. The getters ask this first so that a mesh
// without colours gives an empty array and not a full-length one.
bool HasColors(Mesh& mesh)
{
    return mesh.GetVertexData().MakeStrideIterator<ColorRGBA32>(kChannelColor).pointer != nullptr;
}

// Access is tested before the colours, so a refused mesh logs its message whether or not it has
// any. Unlike the other channels, colours are filled in by the mesh's own GetColors instead of
// ChannelArray.
MonoArray* Mesh_get_colors(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "colors") || !HasColors(mesh))
        return ScriptingArrayNew(Classes().color, 0);
    MonoArray* array = ScriptingArrayNew(Classes().color, (int)mesh.GetVertexCount());
    // With no vertices there is no element to point to, so the fill is skipped and the empty array
    // is returned.
    if (mesh.GetVertexCount())
        mesh.GetColors(ScriptingArrayElements<ColorRGBAf>(array));
    return array;
}

// Takes float colours; the mesh is left to bring them into the form it stores.
void Mesh_set_colors(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "colors"))
        return;
    UInt32 count;
    const ColorRGBAf* data = ArrayData<ColorRGBAf>(values, count);
    mesh.SetColors(data, count);
}

// The byte-per-component counterpart of the colors getter. Both test and report access under the
// name "colors", so a refusal here does not mention colors32.
MonoArray* Mesh_get_colors32(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "colors") || !HasColors(mesh))
        return ScriptingArrayNew(Classes().color32, 0);
    MonoArray* array = ScriptingArrayNew(Classes().color32, (int)mesh.GetVertexCount());
    if (mesh.GetVertexCount())
        mesh.GetColors32(ScriptingArrayElements<ColorRGBA32>(array));
    return array;
}

// Hands the 32-bit colours over as they are, without a detour through floats.
void Mesh_set_colors32(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "colors"))
        return;
    UInt32 count;
    const ColorRGBA32* data = ArrayData<ColorRGBA32>(values, count);
    mesh.SetColors32(data, count);
}

// Covers the mesh as a whole, whereas GetTriangles reads a single submesh.
MonoArray* Mesh_get_triangles(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "triangles"))
        return ScriptingArrayNew(Classes().int32, 0);
    // The list is scratch memory for this call; IndexArray copies it into a managed array before
    // it is destroyed on return.
    MeshIndexList triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    return IndexArray(triangles);
}

void Mesh_set_triangles(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    if (!CanAccess(mesh, "triangles"))
        return;
    UInt32 count;
    // Read as signed values because the managed elements are Int32, so a negative index reaches
    // the mesh still recognisable as negative.
    const SInt32* data = ArrayData<SInt32>(values, count);
    mesh.SetTrianglesFromScript(data, count);
}

MonoArray* Mesh_GetTriangles(MonoObject* self, int submesh)
{
    Mesh& mesh = Self(self);
    if (!CanCall(mesh, "GetTriangles()"))
        return ScriptingArrayNew(Classes().int32, 0);
    MeshIndexList triangles(kMemTempAlloc);
    // The submesh is not range-checked here. The cast turns -1 into 4294967295, so a negative
    // number reaches the mesh as a very large index.
    mesh.GetIndicesForSubMesh(triangles, (UInt32)submesh);
    return IndexArray(triangles);
}

void Mesh_SetTriangles(MonoObject* self, MonoArray* values, int submesh)
{
    Mesh& mesh = Self(self);
    if (!CanCall(mesh, "SetTriangles()"))
        return;
    UInt32 count;
    const SInt32* data = ArrayData<SInt32>(values, count);
    // Shares its path with SetIndices, with the topology fixed to triangles.
    mesh.SetIndicesFromScript(data, count, (UInt32)submesh, kTopologyTriangles);
}

MonoArray* Mesh_GetIndices(MonoObject* self, int submesh)
{
    Mesh& mesh = Self(self);
    if (!CanCall(mesh, "GetIndices()"))
        return ScriptingArrayNew(Classes().int32, 0);
    MeshIndexList indices(kMemTempAlloc);
    // Goes through the checked variant, unlike GetTriangles, which calls GetIndicesForSubMesh.
    mesh.GetIndicesChecked(indices, (UInt32)submesh);
    return IndexArray(indices);
}

void Mesh_SetIndices(MonoObject* self, MonoArray* values, int topology, int submesh)
{
    Mesh& mesh = Self(self);
    if (!CanCall(mesh, "SetIndices()"))
        return;
    UInt32 count;
    const SInt32* data = ArrayData<SInt32>(values, count);
    // The topology is the script's integer, passed on without validation here; the submesh is cast
    // to unsigned as in SetTriangles.
    mesh.SetIndicesFromScript(data, count, (UInt32)submesh, topology);
}

// The index taken as unsigned, so -1 is out of bounds too.
int Mesh_GetTopology(MonoObject* self, int submesh)
{
    Mesh& mesh = Self(self);
    // With two submeshes, 0 and 1 pass and 2 is refused. The test must precede GetSubMesh, and a
    // refusal logs and answers 0 instead of raising. Script access is not required.
    if ((UInt32)submesh >= mesh.GetSubMeshCount())
    {
        ErrorString("Failed getting topology. Submesh index is out of bounds.");
        return 0;
    }
    return mesh.GetSubMesh((UInt32)submesh).topology;
}

// Available without script access, like the vertex count.
int Mesh_get_subMeshCount(MonoObject* self) { return (int)Self(self).GetSubMeshCount(); }

// A negative count is refused before the instance is converted.
void Mesh_set_subMeshCount(MonoObject* self, int count)
{
    // The cast below would turn -1 into a request for 4294967295 submeshes. A refusal logs and
    // leaves the present count as it was.
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    Self(self).SetSubMeshCount((UInt32)count);
}

// No access check: strips stay available on meshes scripts may not read.
void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* values, int submesh)
{
    Mesh& mesh = Self(self);
    UInt32 count;
    const SInt32* data = ArrayData<SInt32>(values, count);
    mesh.SetTriangleStrip(data, count, (UInt32)submesh);
}

// Reading a strip skips the access check just as setting one does, so a mesh that refuses
// GetTriangles still reaches this read.
MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int submesh)
{
    Mesh& mesh = Self(self);
    MeshIndexList strip(kMemTempAlloc);
    mesh.GetTriangleStrip(strip, (UInt32)submesh);
    return IndexArray(strip);
}

// The box is written through the caller's pointer instead of being returned by value. Bounds can
// be read and set without script access.
void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* out)
{
    *out = Self(self).GetBounds();
}

// Stores the given box as it is; nothing here compares it with the vertices.
void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* bounds)
{
    Self(self).SetBounds(*bounds);
}

// A refusal is logged and leaves the bounds unchanged. This differs from setting bounds directly,
// which has no access check.
void Mesh_RecalculateBounds(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (CanCall(mesh, "RecalculateBounds()"))
        mesh.RecalculateBounds();
}

// Follows the same pattern: the check logs the refusal itself, so there is no else branch.
void Mesh_RecalculateNormals(MonoObject* self)
{
    Mesh& mesh = Self(self);
    if (CanCall(mesh, "RecalculateNormals()"))
        mesh.RecalculateNormals();
}

// Copied byte for byte, so BoneInfluence must keep the same size and field order as the managed
// bone weight. No access check applies; a mesh without skin data gives an empty array.
MonoArray* Mesh_get_boneWeights(MonoObject* self)
{
    const dynamic_array<BoneInfluence>& skin = Self(self).GetSkin();
    return CreateScriptingArrayFromData(Classes().boneWeight, skin.data(), (int)skin.size(), sizeof(BoneInfluence));
}

// Reads managed elements directly as BoneInfluence, so the layout rule of the getter holds in this
// direction too.
void Mesh_set_boneWeights(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    UInt32 count;
    const BoneInfluence* data = ArrayData<BoneInfluence>(values, count);
    mesh.SetBoneWeights(data, count);
}

// Another raw copy: the managed matrix must match Matrix4x4f in size and element order, or every
// pose after the first would be misplaced.
MonoArray* Mesh_get_bindposes(MonoObject* self)
{
    const dynamic_array<Matrix4x4f>& poses = Self(self).GetBindposes();
    return CreateScriptingArrayFromData(Classes().matrix4x4, poses.data(), (int)poses.size(), sizeof(Matrix4x4f));
}

// A null array arrives as count 0 and is treated like an empty list of poses.
void Mesh_set_bindposes(MonoObject* self, MonoArray* values)
{
    Mesh& mesh = Self(self);
    UInt32 count;
    const Matrix4x4f* data = ArrayData<Matrix4x4f>(values, count);
    mesh.SetBindposes(data, count);
}

// Counts channels, which is also the range that GetBlendShapeName accepts: a count of 3 makes 0 to
// 2 valid.
int Mesh_get_blendShapeCount(MonoObject* self)
{
    return (int)Self(self).GetBlendShapeData().channels.size();
}

// A negative index raises before the instance is converted.
MonoString* Mesh_GetBlendShapeName(MonoObject* self, int index)
{
    if (index < 0)
        RaiseArgumentException("Blend shape data index out of range.");
    Mesh& mesh = Self(self);
    // The cast is sound because negative values were turned away above. The second test needs the
    // mesh, so it has to follow the conversion.
    if ((size_t)index >= mesh.GetBlendShapeData().channels.size())
        RaiseArgumentException("Blend shape data index out of range.");
    return CreateScriptingStringFromStd(GetBlendShapeName(mesh.GetBlendShapeData(), index));
}

// The lookup's answer goes straight back to the script; a name that matches nothing is handled by
// the lookup, not here.
int Mesh_GetBlendShapeIndex(MonoObject* self, MonoString* name)
{
    Mesh& mesh = Self(self);
    return GetBlendShapeIndex(mesh.GetBlendShapeData(), ScriptingStringToStd(name));
}

// Translates the managed records into native ones and lets Mesh combine them into this mesh. A
// null or empty array still reaches the combine, with zero records.
void Mesh_CombineMeshes(MonoObject* self, MonoArray* instances, int mergeSubMeshes, int useMatrices)
{
    Mesh& target = Self(self);
    UInt32 count;
    // The managed structs are read in place, so ScriptingCombineInstance must mirror their layout
    // exactly.
    const ScriptingCombineInstance* managed = ArrayData<ScriptingCombineInstance>(instances, count);
    std::vector<CombineInstance> records(count);
    for (UInt32 i = 0; i < count; ++i)
    {
        // The managed record names its mesh by instance ID, not by reference, so each one is
        // resolved to a native pointer. The static_cast checks nothing itself and relies on the
        // class ID given to the lookup.
        records[i].mesh = static_cast<Mesh*>(ResolvePPtr(managed[i].meshInstanceID, Mesh::ClassID));
        records[i].subMeshIndex = managed[i].subMeshIndex;
        records[i].transform = managed[i].transform;
    }
    Mesh::CombineMeshes(records.data(), records.size(), target, ScriptingBoolToBool(mergeSubMeshes),
                        ScriptingBoolToBool(useMatrices));
}

// Names pair with functions by position in each row, and a mismatch compiles without complaint
// because the casts drop the types. get_isReadable and get_canAccess share one function, so they
// give the same answer.
const InternalCallEntry kMeshCalls[] = {
    {"CorvaEngine.Mesh::Internal_Create", (const void*)&Mesh_Internal_Create},
    {"CorvaEngine.Mesh::Clear", (const void*)&Mesh_Clear},
    {"CorvaEngine.Mesh::Optimize", (const void*)&Mesh_Optimize},
    {"CorvaEngine.Mesh::MarkDynamic", (const void*)&Mesh_MarkDynamic},
    {"CorvaEngine.Mesh::UploadMeshData", (const void*)&Mesh_UploadMeshData},
    {"CorvaEngine.Mesh::get_isReadable", (const void*)&Mesh_get_isReadable},
    {"CorvaEngine.Mesh::get_canAccess", (const void*)&Mesh_get_isReadable},
    {"CorvaEngine.Mesh::get_vertexCount", (const void*)&Mesh_get_vertexCount},
    {"CorvaEngine.Mesh::get_vertices", (const void*)&Mesh_get_vertices},
    {"CorvaEngine.Mesh::set_vertices", (const void*)&Mesh_set_vertices},
    {"CorvaEngine.Mesh::get_normals", (const void*)&Mesh_get_normals},
    {"CorvaEngine.Mesh::set_normals", (const void*)&Mesh_set_normals},
    {"CorvaEngine.Mesh::get_tangents", (const void*)&Mesh_get_tangents},
    {"CorvaEngine.Mesh::set_tangents", (const void*)&Mesh_set_tangents},
    {"CorvaEngine.Mesh::get_uv", (const void*)&Mesh_get_uv<0>},
    {"CorvaEngine.Mesh::set_uv", (const void*)&Mesh_set_uv<0>},
    {"CorvaEngine.Mesh::get_uv2", (const void*)&Mesh_get_uv<1>},
    {"CorvaEngine.Mesh::set_uv2", (const void*)&Mesh_set_uv<1>},
    {"CorvaEngine.Mesh::get_colors", (const void*)&Mesh_get_colors},
    {"CorvaEngine.Mesh::set_colors", (const void*)&Mesh_set_colors},
    {"CorvaEngine.Mesh::get_colors32", (const void*)&Mesh_get_colors32},
    {"CorvaEngine.Mesh::set_colors32", (const void*)&Mesh_set_colors32},
    {"CorvaEngine.Mesh::get_triangles", (const void*)&Mesh_get_triangles},
    {"CorvaEngine.Mesh::set_triangles", (const void*)&Mesh_set_triangles},
    {"CorvaEngine.Mesh::GetTriangles", (const void*)&Mesh_GetTriangles},
    {"CorvaEngine.Mesh::SetTriangles", (const void*)&Mesh_SetTriangles},
    {"CorvaEngine.Mesh::GetIndices", (const void*)&Mesh_GetIndices},
    {"CorvaEngine.Mesh::SetIndices", (const void*)&Mesh_SetIndices},
    {"CorvaEngine.Mesh::GetTopology", (const void*)&Mesh_GetTopology},
    {"CorvaEngine.Mesh::get_subMeshCount", (const void*)&Mesh_get_subMeshCount},
    {"CorvaEngine.Mesh::set_subMeshCount", (const void*)&Mesh_set_subMeshCount},
    {"CorvaEngine.Mesh::SetTriangleStrip", (const void*)&Mesh_SetTriangleStrip},
    {"CorvaEngine.Mesh::GetTriangleStrip", (const void*)&Mesh_GetTriangleStrip},
    {"CorvaEngine.Mesh::INTERNAL_get_bounds", (const void*)&Mesh_INTERNAL_get_bounds},
    {"CorvaEngine.Mesh::INTERNAL_set_bounds", (const void*)&Mesh_INTERNAL_set_bounds},
    {"CorvaEngine.Mesh::RecalculateBounds", (const void*)&Mesh_RecalculateBounds},
    {"CorvaEngine.Mesh::RecalculateNormals", (const void*)&Mesh_RecalculateNormals},
    {"CorvaEngine.Mesh::get_boneWeights", (const void*)&Mesh_get_boneWeights},
    {"CorvaEngine.Mesh::set_boneWeights", (const void*)&Mesh_set_boneWeights},
    {"CorvaEngine.Mesh::get_bindposes", (const void*)&Mesh_get_bindposes},
    {"CorvaEngine.Mesh::set_bindposes", (const void*)&Mesh_set_bindposes},
    {"CorvaEngine.Mesh::get_blendShapeCount", (const void*)&Mesh_get_blendShapeCount},
    {"CorvaEngine.Mesh::GetBlendShapeName", (const void*)&Mesh_GetBlendShapeName},
    {"CorvaEngine.Mesh::GetBlendShapeIndex", (const void*)&Mesh_GetBlendShapeIndex},
    {"CorvaEngine.Mesh::CombineMeshes", (const void*)&Mesh_CombineMeshes},
};
} // namespace

void AddMeshBindings()
{
    // The array's length is deduced by the template, so a row added above is registered without a
    // count to update.
    AddInternalCallTable(MakeInternalCallTable(kMeshCalls));
}
