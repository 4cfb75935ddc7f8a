// CorvaEngine.Renderer: whether a renderer draws, its material slots as scripts read and assign
// them, and the world box of what its game object shows.
#include <mono/metadata/object.h>

#include "Runtime/Camera/ObjectWorldBounds.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Shaders/Material.h"

using Corva::Material;

namespace
{
Renderer& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Renderer>(self);
}

int Renderer_get_enabled(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).GetEnabled());
}

void Renderer_set_enabled(MonoObject* self, int enabled)
{
    Self(self).SetEnabled(ScriptingBoolToBool(enabled));
}

// The renderer's own copy of slot 0, made on first read and stored in the slot. Without slots
// there is nothing to copy: the instance call would make a slot holding a copy of the default
// material, which a script asking about an empty renderer must not get.
MonoObject* Renderer_get_material(MonoObject* self)
{
    Renderer& renderer = Self(self);
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return ScriptingWrapperFor(renderer.GetMaterialInstance(0, false));
}

MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer& renderer = Self(self);
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return ScriptingWrapperFor(renderer.GetMaterial(0).Resolve());
}

// Both material setters: a renderer without slots gains one, one with several keeps them all and
// only slot 0 changes. The reference is stored by instance ID, so a destroyed material's wrapper
// leaves a slot that reads back as null rather than being refused. No copy is made.
void Renderer_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    Renderer& renderer = Self(self);
    const int count = renderer.GetMaterialCount();
    renderer.SetMaterialCount(count < 1 ? 1 : count);
    renderer.SetMaterialEntry(PPtrFromScriptingObject<Material>(material), 0);
}

// Reading the array gives the renderer its own copy of every slot, as material does for slot 0.
MonoArray* Renderer_get_materials(MonoObject* self)
{
    Renderer& renderer = Self(self);
    const int count = renderer.GetMaterialCount();
    MonoArray* array = ScriptingArrayNew(ScriptingClassForClassID(Material::ClassID), count);
    for (int i = 0; i < count; ++i)
        ScriptingArraySetObject(array, i, ScriptingWrapperFor(renderer.GetMaterialInstance(i, false)));
    return array;
}

AABB Renderer_get_bounds(MonoObject* self)
{
    Renderer& renderer = Self(self);
    AABB bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (Corva::GameObject* gameObject = renderer.GetGameObject())
        CalculateObjectWorldBounds(*gameObject, bounds);
    return bounds;
}

const InternalCallEntry kRendererCalls[] = {
    {"CorvaEngine.Renderer::get_enabled", (const void*)&Renderer_get_enabled},
    {"CorvaEngine.Renderer::set_enabled", (const void*)&Renderer_set_enabled},
    {"CorvaEngine.Renderer::get_material", (const void*)&Renderer_get_material},
    {"CorvaEngine.Renderer::set_material", (const void*)&Renderer_set_sharedMaterial},
    {"CorvaEngine.Renderer::get_sharedMaterial", (const void*)&Renderer_get_sharedMaterial},
    {"CorvaEngine.Renderer::set_sharedMaterial", (const void*)&Renderer_set_sharedMaterial},
    {"CorvaEngine.Renderer::get_materials", (const void*)&Renderer_get_materials},
    {"CorvaEngine.Renderer::get_bounds", (const void*)&Renderer_get_bounds},
};
} // namespace

void AddRendererBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kRendererCalls));
}
