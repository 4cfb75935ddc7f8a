/*
 * Lets animation curves read and write single blend-shape weights of a skinned renderer.
 * GenerateBinding hashes the channel name in a curve's attribute, BindValue looks that hash up in
 * the target's current mesh and keeps the channel index in the bound value, and the float
 * accessors then use the index with no further lookup. Two more methods translate between
 * attribute names and serialized weight paths. One shared instance serves all bindings and is
 * taken out of the registry before it is freed.
 */
#include "Runtime/Camera/Renderers/SkinnedMeshRendererBlendShapeBinding.h"

#include <cstring>

#include "Runtime/Camera/Mesh/BlendShapeLookups.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Hash/CRC32.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace
{
constexpr char kBlendShapePrefix[] = "blendShape.";
constexpr char kWeightsPathPrefix[] = "m_BlendShapeWeights.Array.data[";

BlendshapePropertyBinding* g_Binding = nullptr;

// The cast is unchecked. It relies on BindValue having refused targets of other classes.
SkinnedMeshRenderer& TargetOf(const BoundGenericValue& bound)
{
    return *static_cast<SkinnedMeshRenderer*>(bound.targetObject);
}

// Null stands for both a wrong class and a renderer without a mesh; callers treat either as not
// bindable.
Mesh* MeshOf(Object& target)
{
    if (!Object::IsDerivedFrom(target.GetClassID(), SkinnedMeshRenderer::ClassID))
        return nullptr;
    return static_cast<SkinnedMeshRenderer&>(target).GetMesh();
}
} // namespace

float BlendshapePropertyBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    return TargetOf(bound).GetBlendShapeWeight(int(bound.GetTargetWord()));
}

void BlendshapePropertyBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    TargetOf(bound).SetBlendShapeWeight(int(bound.GetTargetWord()), value);
}

bool BlendshapePropertyBinding::GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                                                GenericBinding& outBinding) const
{
    const size_t prefix = std::strlen(kBlendShapePrefix);
    if (isPPtrCurve || attribute.compare(0, prefix, kBlendShapePrefix) != 0)
        return false;
    // Only the name after the 11-character prefix is hashed, so "blendShape.Smile" hashes "Smile".
    // The start value and final inversion are those of standard CRC-32 and must agree with the
    // hashes the mesh lookup compares.
    outBinding.attribute = UInt32(CRC32Update(0xFFFFFFFFu, attribute.data() + prefix, attribute.size() - prefix) ^
                               0xFFFFFFFFu);
    return true;
}

int BlendshapePropertyBinding::BindValue(Object& target, const GenericBinding& binding, BoundGenericValue& bound) const
{
    Mesh* mesh = MeshOf(target);
    if (!mesh)
        return -1;
    const int index = GetBlendShapeIndexByHash(mesh->GetBlendShapeData(), unsigned(binding.attribute));
    if (index == -1)
        return -1;
    bound.SetTargetWord(UInt32(index));
    return kBindFloat;
}

std::string BlendshapePropertyBinding::SerializedPathToAttribute(Object& component, const char* path) const
{
    const size_t prefix = std::strlen(kWeightsPathPrefix);
    if (!path || std::strncmp(path, kWeightsPathPrefix, prefix) != 0)
        return std::string();
    const char* digits = path + prefix;
    // At least one digit is required, which rejects an empty or negative index.
    if (*digits < '0' || *digits > '9')
        return std::string();
    long long index = 0;
    // Stopping once the index passes 0x7FFFFFFF keeps long digit runs from overflowing:
    // 99999999999 stops after ten digits at 9999999999, which the channel count check then
    // rejects.
    for (; *digits >= '0' && *digits <= '9' && index <= 0x7FFFFFFF; ++digits)
        index = index * 10 + (*digits - '0');
    Mesh* mesh = MeshOf(component);
    if (!mesh || index >= (long long)mesh->GetBlendShapeData().channels.size())
        return std::string();
    return kBlendShapePrefix + GetBlendShapeName(mesh->GetBlendShapeData(), int(index));
}

std::string BlendshapePropertyBinding::BoundValueToSerializedPath(const BoundGenericValue& bound) const
{
    return kWeightsPathPrefix + std::to_string(bound.GetTargetWord()) + "]";
}

void RegisterBlendShapeBinding()
{
    if (!g_Binding)
        g_Binding = NewObjectWithLabel<BlendshapePropertyBinding>(kMemRenderer);
    if (AnimationBindingRegistry* registry = GetAnimationBindingRegistry())
        registry->RegisterBinding(SkinnedMeshRenderer::ClassID, BlendshapePropertyBinding::kBindingType, g_Binding);
}

void UnregisterBlendShapeBinding()
{
    // The registry slot is cleared first so that it never points at the deleted instance.
    if (AnimationBindingRegistry* registry = GetAnimationBindingRegistry())
        registry->RegisterBinding(SkinnedMeshRenderer::ClassID, BlendshapePropertyBinding::kBindingType, nullptr);
    DeleteObjectWithLabel(g_Binding, kMemRenderer);
    g_Binding = nullptr;
}

BlendshapePropertyBinding* GetBlendShapeBinding()
{
    return g_Binding;
}
