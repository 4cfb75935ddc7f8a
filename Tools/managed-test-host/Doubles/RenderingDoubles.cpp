// Doubles of the material, light and renderer calls, written over the real native objects as their
// owner's bindings will be: the managed logic above them (the property-name conversion, the main
// property names, the slot rules the renderer's members rely on) is tested now, and the same
// tests run on the real calls once they are registered and these step aside.
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/ShaderPropertyIDFromScriptingString.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Graphics/Texture.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

using Corva::Material;

namespace
{
// The reference is taken without a null test, so a missing material has to raise inside the
// conversion. The light and renderer helpers below rely on the same rule.
Material& SelfMaterial(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Material>(self);
}

void Material_Internal_CreateWithMaterial(MonoObject* managed, MonoObject* source)
{
    // The source is resolved first: if it raises, no native material has been created and the
    // managed object stays unconnected.
    Material& from = *ScriptingObjectToObjectOrRaise<Material>(source);
    // The managed object already exists when this is called; connecting it to the new native
    // material is what lets later calls on it find their target.
    ConnectScriptingWrapper(managed, Material::CreateMaterial(from, 0));
}

MonoObject* Material_get_shader(MonoObject* self)
{
    return ObjectToScriptingObject(SelfMaterial(self).GetShader());
}

void Material_set_shader(MonoObject* self, MonoObject* shader)
{
    // Self is resolved before the argument, so a missing material raises before the shader is
    // looked at. The shader goes through the conversion that does not raise, and a null result is
    // passed on to SetShader.
    Material& material = SelfMaterial(self);
    material.SetShader(ScriptingObjectToObject<Shader>(shader));
}

// The colour comes in by pointer, while GetColor below returns its colour by value; each form has
// to match its managed declaration.
void Material_INTERNAL_CALL_SetColor(MonoObject* self, int id, const ColorRGBAf* color)
{
    SelfMaterial(self).SetColor(id, *color);
}

ColorRGBAf Material_GetColor(MonoObject* self, int id)
{
    return SelfMaterial(self).GetColor(id);
}

void Material_SetTexture(MonoObject* self, int id, MonoObject* texture)
{
    // The same order as for the shader: self raises when missing, while a texture that converts to
    // null is handed on as null.
    Material& material = SelfMaterial(self);
    material.SetTexture(id, ScriptingObjectToObject<Texture>(texture));
}

MonoObject* Material_GetTexture(MonoObject* self, int id)
{
    // The native texture is turned back into its managed object, so the caller gets an object and
    // not a pointer.
    return ObjectToScriptingObject(SelfMaterial(self).GetTexture(id));
}

// The name arrives as text: native code converts it.
void Material_INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* name, const Vector2f* offset)
{
    // Resolving the material first means a missing one raises before the name is converted to a
    // property id.
    Material& material = SelfMaterial(self);
    material.SetTextureOffset(ShaderPropertyIDFromScriptingString(name), *offset);
}

// Works like the offset setter: the id is derived here from the text, whereas the colour and
// texture calls receive an id already made.
void Material_INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* name, const Vector2f* scale)
{
    Material& material = SelfMaterial(self);
    material.SetTextureScale(ShaderPropertyIDFromScriptingString(name), *scale);
}

// Answers in a single byte holding exactly 0 or 1, so the managed side does not depend on how C++
// represents bool.
unsigned char Material_HasProperty(MonoObject* self, int id)
{
    return SelfMaterial(self).HasProperty(id) ? 1 : 0;
}

Light& SelfLight(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Light>(self);
}

void Light_INTERNAL_get_color(MonoObject* self, ColorRGBAf* out)
{
    *out = SelfLight(self).GetColor();
}

void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color)
{
    // The pointer is read during the call and not kept by this function.
    SelfLight(self).SetColor(*color);
}

Renderer& SelfRenderer(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Renderer>(self);
}

unsigned char Renderer_get_enabled(MonoObject* self)
{
    return SelfRenderer(self).GetEnabled() ? 1 : 0;
}

void Renderer_set_enabled(MonoObject* self, int enabled)
{
    // The flag arrives as a full int and is reduced to a bool by the shared conversion before the
    // renderer sees it.
    SelfRenderer(self).SetEnabled(ScriptingBoolToBool(enabled));
}

MonoObject* Renderer_get_material(MonoObject* self)
{
    // Asks for the material instance of slot 0, unlike the sharedMaterial getter, which resolves
    // the slot's own entry. The two getters must not be merged.
    return ObjectToScriptingObject(SelfRenderer(self).GetMaterialInstance(0, false));
}

// Fewer than two slots become one; slot 0 takes the material and the others stay.
void Renderer_set_material(MonoObject* self, MonoObject* material)
{
    Renderer& renderer = SelfRenderer(self);
    // Slot 0 must exist before it is written. With 0 slots the count becomes 1; with 3 it stays 3,
    // and only the first entry changes.
    if (renderer.GetMaterialCount() < 2)
        renderer.SetMaterialCount(1);
    // The entry is stored as a PPtr and not as a raw pointer, and the getter below resolves it
    // again with Resolve.
    renderer.SetMaterialEntry(PPtrFromScriptingObject<Material>(material), 0);
}

MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer& renderer = SelfRenderer(self);
    // A renderer without slots answers null, because there is no slot 0 to read.
    return renderer.GetMaterialCount() ? ObjectToScriptingObject(renderer.GetMaterial(0).Resolve()) : nullptr;
}

MonoArray* Renderer_get_materials(MonoObject* self)
{
    Renderer& renderer = SelfRenderer(self);
    // The slot count is read once and fixes the array's length; a renderer with no slots gives an
    // empty array, not null.
    std::vector<Object*> copies((size_t)renderer.GetMaterialCount());
    for (size_t i = 0; i < copies.size(); ++i)
        copies[i] = renderer.GetMaterialInstance((int)i, false);
    // The element class comes from the Material class id and not from the elements, so the array
    // has the right type even when it is empty.
    return CreateScriptingArrayOfObjects(ScriptingClassForClassID(Material::ClassID), copies.data(),
                                         (int)copies.size());
}

AABB Renderer_get_bounds(MonoObject* self)
{
    AABB bounds;
    // The box is filled through the out parameter in world space and then returned by value.
    SelfRenderer(self).GetWorldAABB(bounds);
    return bounds;
}

// Both material setters map to Renderer_set_material, so a change there affects material and
// sharedMaterial alike; their getters stay separate. Signatures are lost in the casts and must
// match the managed declarations by hand.
const InternalCallEntry kRenderingDoubles[] = {
    {"CorvaEngine.Material::Internal_CreateWithMaterial", (const void*)&Material_Internal_CreateWithMaterial},
    {"CorvaEngine.Material::get_shader", (const void*)&Material_get_shader},
    {"CorvaEngine.Material::set_shader", (const void*)&Material_set_shader},
    {"CorvaEngine.Material::INTERNAL_CALL_SetColor", (const void*)&Material_INTERNAL_CALL_SetColor},
    {"CorvaEngine.Material::GetColor", (const void*)&Material_GetColor},
    {"CorvaEngine.Material::SetTexture", (const void*)&Material_SetTexture},
    {"CorvaEngine.Material::GetTexture", (const void*)&Material_GetTexture},
    {"CorvaEngine.Material::INTERNAL_CALL_SetTextureOffset", (const void*)&Material_INTERNAL_CALL_SetTextureOffset},
    {"CorvaEngine.Material::INTERNAL_CALL_SetTextureScale", (const void*)&Material_INTERNAL_CALL_SetTextureScale},
    {"CorvaEngine.Material::HasProperty", (const void*)&Material_HasProperty},
    {"CorvaEngine.Light::INTERNAL_get_color", (const void*)&Light_INTERNAL_get_color},
    {"CorvaEngine.Light::INTERNAL_set_color", (const void*)&Light_INTERNAL_set_color},
    {"CorvaEngine.Renderer::get_enabled", (const void*)&Renderer_get_enabled},
    {"CorvaEngine.Renderer::set_enabled", (const void*)&Renderer_set_enabled},
    {"CorvaEngine.Renderer::get_material", (const void*)&Renderer_get_material},
    {"CorvaEngine.Renderer::set_material", (const void*)&Renderer_set_material},
    {"CorvaEngine.Renderer::get_sharedMaterial", (const void*)&Renderer_get_sharedMaterial},
    {"CorvaEngine.Renderer::set_sharedMaterial", (const void*)&Renderer_set_material},
    {"CorvaEngine.Renderer::get_materials", (const void*)&Renderer_get_materials},
    {"CorvaEngine.Renderer::get_bounds", (const void*)&Renderer_get_bounds},
};

struct AddRenderingDoubles
{
    // This only hands the table over. StartEngine calls InstallScriptedDoubles later, once the
    // runtime is up.
    AddRenderingDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kRenderingDoubles)); }
} g_AddRenderingDoubles;
} // namespace
