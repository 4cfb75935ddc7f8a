// CorvaEngine.SkinnedMeshRenderer: bones, root bone, mesh, quality, bounds, blend-shape weights
// and baking. Index checks of the weights are the renderer's own.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Each script call below goes through here to turn its managed wrapper into the native renderer. A
// wrapper with no renderer behind it raises, so callers use the reference without a null test.
SkinnedMeshRenderer& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<SkinnedMeshRenderer>(self);
}

// One element per stored bone, null where the transform no longer resolves.
MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self)
{
    // This is a reference to the renderer's own list, not a copy. Its size sets both the array
    // length and the loop bound, so script index i matches bone i.
    const dynamic_array<PPtr<Transform>>& bones = Self(self).GetBones();
    MonoArray* array = ScriptingArrayNew(ScriptingClassForClassID(Transform::ClassID), (int)bones.size());
    // Elements are stored with mono_array_setref because a reference written into a managed array
    // has to go through the garbage collector's write barrier.
    for (size_t i = 0; i < bones.size(); ++i)
        mono_array_setref(array, i, ScriptingWrapperForPPtr(bones[i].GetInstanceID()));
    return array;
}

// Element i keeps its instance ID, so a null element stays a null bone at i.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    // The renderer is resolved before the list is allocated, so a missing renderer raises while
    // there is nothing to release.
    SkinnedMeshRenderer& renderer = Self(self);
    dynamic_array<PPtr<Transform>> list(kMemRenderer);
    // A null array counts as an empty one. Assigning null therefore clears the bones, and the
    // renderer then takes its matrices from an animator's skeleton.
    const size_t count = bones ? mono_array_length(bones) : 0;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i)
        list.push_back(PPtrFromScriptingObject<Transform>(mono_array_get(bones, MonoObject*, i)));
    renderer.SetBones(list);
}

// Reads the root bone through GetRootBone, not GetActualRootBone, which is what the bounds
// calculation uses.
MonoObject* SkinnedMeshRenderer_get_rootBone(MonoObject* self)
{
    return ScriptingWrapperFor(Self(self).GetRootBone());
}

// Only the renderer uses the raising conversion. The root goes through the plain one, and the
// resulting pointer is handed to SetRootBone as it is.
void SkinnedMeshRenderer_set_rootBone(MonoObject* self, MonoObject* root)
{
    Self(self).SetRootBone(ScriptingObjectToObject<Transform>(root));
}

// Quality is stored and read back unchanged, with no range check on the way.
int SkinnedMeshRenderer_get_quality(MonoObject* self) { return Self(self).GetQuality(); }
void SkinnedMeshRenderer_set_quality(MonoObject* self, int quality) { Self(self).SetQuality(quality); }
MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self) { return ScriptingWrapperFor(Self(self).GetMesh()); }

void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer& renderer = Self(self);
    renderer.SetMesh(ScriptingObjectToObject<Mesh>(mesh));
}

// The flag crosses the script boundary as an int, so the getter and the setter each convert it
// explicitly.
int SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).GetUpdateWhenOffscreen());
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, int update)
{
    Self(self).SetUpdateWhenOffscreen(ScriptingBoolToBool(update));
}

// The box is returned through a pointer to the caller's storage instead of by value. The managed
// declaration must pass the address of a real struct, here and in the setter.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* out)
{
    *out = Self(self).GetLocalAABB();
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, const AABB* bounds)
{
    Self(self).SetLocalAABB(*bounds);
}

// The renderer is converted first, so a missing renderer raises before a missing mesh.
void SkinnedMeshRenderer_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer& renderer = Self(self);
    // BakeMesh takes its target by reference, so the mesh needs the raising conversion too.
    renderer.BakeMesh(*ScriptingObjectToObjectOrRaise<Mesh>(mesh));
}

// The index is a channel position in the mesh's blend-shape data, the same number that the
// animation binding stores for a curve.
float SkinnedMeshRenderer_GetBlendShapeWeight(MonoObject* self, int index)
{
    return Self(self).GetBlendShapeWeight(index);
}

void SkinnedMeshRenderer_SetBlendShapeWeight(MonoObject* self, int index, float weight)
{
    Self(self).SetBlendShapeWeight(index, weight);
}

// Mono finds an internal call by its text, so each name must match the managed type and method
// exactly, with properties spelled as get_ and set_ accessors. The casts to const void* drop the
// signatures, so the compiler cannot notice a mismatch: parameter order and types have to be kept
// equal to the managed declarations by hand, with the instance as the first argument.
const InternalCallEntry kSkinnedMeshRendererCalls[] = {
    {"CorvaEngine.SkinnedMeshRenderer::get_bones", (const void*)&SkinnedMeshRenderer_get_bones},
    {"CorvaEngine.SkinnedMeshRenderer::set_bones", (const void*)&SkinnedMeshRenderer_set_bones},
    {"CorvaEngine.SkinnedMeshRenderer::get_rootBone", (const void*)&SkinnedMeshRenderer_get_rootBone},
    {"CorvaEngine.SkinnedMeshRenderer::set_rootBone", (const void*)&SkinnedMeshRenderer_set_rootBone},
    {"CorvaEngine.SkinnedMeshRenderer::get_quality", (const void*)&SkinnedMeshRenderer_get_quality},
    {"CorvaEngine.SkinnedMeshRenderer::set_quality", (const void*)&SkinnedMeshRenderer_set_quality},
    {"CorvaEngine.SkinnedMeshRenderer::get_sharedMesh", (const void*)&SkinnedMeshRenderer_get_sharedMesh},
    {"CorvaEngine.SkinnedMeshRenderer::set_sharedMesh", (const void*)&SkinnedMeshRenderer_set_sharedMesh},
    {"CorvaEngine.SkinnedMeshRenderer::get_updateWhenOffscreen",
     (const void*)&SkinnedMeshRenderer_get_updateWhenOffscreen},
    {"CorvaEngine.SkinnedMeshRenderer::set_updateWhenOffscreen",
     (const void*)&SkinnedMeshRenderer_set_updateWhenOffscreen},
    {"CorvaEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds",
     (const void*)&SkinnedMeshRenderer_INTERNAL_get_localBounds},
    {"CorvaEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds",
     (const void*)&SkinnedMeshRenderer_INTERNAL_set_localBounds},
    {"CorvaEngine.SkinnedMeshRenderer::BakeMesh", (const void*)&SkinnedMeshRenderer_BakeMesh},
    {"CorvaEngine.SkinnedMeshRenderer::GetBlendShapeWeight", (const void*)&SkinnedMeshRenderer_GetBlendShapeWeight},
    {"CorvaEngine.SkinnedMeshRenderer::SetBlendShapeWeight", (const void*)&SkinnedMeshRenderer_SetBlendShapeWeight},
};
} // namespace

// A new call needs a function and a row in the table, and nothing here changes. Registration has
// to come before scripts use the class, as Mono throws a missing-method exception for an internal
// call it cannot find.
void AddSkinnedMeshRendererBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kSkinnedMeshRendererCalls));
}
