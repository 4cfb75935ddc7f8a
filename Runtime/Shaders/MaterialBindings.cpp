// CorvaEngine.Material: the shader, colours, textures and texture placement scripts read and set,
// and the copy a script makes with new Material(source). Properties come by ID from
// Shader.PropertyToID; the offset and scale setters alone take the name.
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/ShaderPropertyIDFromScriptingString.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using Corva::Material;

namespace
{
Material& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Material>(self);
}

// A script can pass any integer as a property ID; the material's sheet would take one no name
// gave (a null name's -1 among them) as a new property and answer it back. Such IDs are no
// property: setting changes nothing, reading answers the absent value.
bool IsProperty(int id)
{
    return ShaderPropertyName::IsGivenID(id);
}

void Material_Internal_CreateWithMaterial(MonoObject* managed, MonoObject* source)
{
    Material& from = *ScriptingObjectToObjectOrRaise<Material>(source);
    ConnectScriptingWrapper(managed, Material::CreateMaterial(from, 0));
}

// The default shader stands in when the material has none or its shader is gone.
MonoObject* Material_get_shader(MonoObject* self)
{
    return ScriptingWrapperFor(Self(self).GetShader());
}

void Material_set_shader(MonoObject* self, MonoObject* shader)
{
    Material& material = Self(self);
    material.SetShader(ScriptingObjectToObject<Shader>(shader));
}

void Material_INTERNAL_CALL_SetColor(MonoObject* self, int id, const ColorRGBAf* color)
{
    Material& material = Self(self);
    if (IsProperty(id))
        material.SetColor(id, *color);
}

// SetColor by name in one call: the name's ID is looked up here (the name registered first, as
// Shader.PropertyToID would), saving the script a second transition into native code.
void Material_INTERNAL_CALL_SetColorByName(MonoObject* self, MonoString* name, const ColorRGBAf* color)
{
    const int id = ShaderPropertyIDFromScriptingString(name);
    Material_INTERNAL_CALL_SetColor(self, id, color);
}

ColorRGBAf Material_GetColor(MonoObject* self, int id)
{
    Material& material = Self(self);
    return IsProperty(id) ? material.GetColor(id) : ColorRGBAf(0, 0, 0, 0);
}

void Material_SetTexture(MonoObject* self, int id, MonoObject* texture)
{
    Material& material = Self(self);
    if (IsProperty(id))
        material.SetTexture(id, ScriptingObjectToObject<Texture>(texture));
}

MonoObject* Material_GetTexture(MonoObject* self, int id)
{
    Material& material = Self(self);
    return IsProperty(id) ? ScriptingWrapperFor(material.GetTexture(id)) : nullptr;
}

void Material_INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* name, const Vector2f* offset)
{
    Material& material = Self(self);
    const int id = ShaderPropertyIDFromScriptingString(name);
    if (IsProperty(id))
        material.SetTextureOffset(id, *offset);
}

void Material_INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* name, const Vector2f* scale)
{
    Material& material = Self(self);
    const int id = ShaderPropertyIDFromScriptingString(name);
    if (IsProperty(id))
        material.SetTextureScale(id, *scale);
}

int Material_HasProperty(MonoObject* self, int id)
{
    Material& material = Self(self);
    return BoolToScriptingBool(IsProperty(id) && material.HasProperty(id));
}

const InternalCallEntry kMaterialCalls[] = {
    {"CorvaEngine.Material::Internal_CreateWithMaterial", (const void*)&Material_Internal_CreateWithMaterial},
    {"CorvaEngine.Material::get_shader", (const void*)&Material_get_shader},
    {"CorvaEngine.Material::set_shader", (const void*)&Material_set_shader},
    {"CorvaEngine.Material::INTERNAL_CALL_SetColor", (const void*)&Material_INTERNAL_CALL_SetColor},
    {"CorvaEngine.Material::INTERNAL_CALL_SetColorByName", (const void*)&Material_INTERNAL_CALL_SetColorByName},
    {"CorvaEngine.Material::GetColor", (const void*)&Material_GetColor},
    {"CorvaEngine.Material::SetTexture", (const void*)&Material_SetTexture},
    {"CorvaEngine.Material::GetTexture", (const void*)&Material_GetTexture},
    {"CorvaEngine.Material::INTERNAL_CALL_SetTextureOffset", (const void*)&Material_INTERNAL_CALL_SetTextureOffset},
    {"CorvaEngine.Material::INTERNAL_CALL_SetTextureScale", (const void*)&Material_INTERNAL_CALL_SetTextureScale},
    {"CorvaEngine.Material::HasProperty", (const void*)&Material_HasProperty},
};
} // namespace

void AddMaterialBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kMaterialCalls));
}
