// CorvaEngine.GUIElement, GUITexture, GUIText and GUILayer: hit tests, the texture element's
// colour, texture and inset, and the text element's own material.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Dereferences the result unchecked, so it relies on the conversion raising instead of returning
// null.
template <class T>
T& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<T>(self);
}

// The text element's material when it has none at all, not even the default font's.
Corva::Material* BuiltinFontMaterial()
{
    // Gives null while the built-in resources are not built, or when the resource is missing or
    // not a material. The class check has to come before the static_cast.
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    Object* object = resources.IsBuilt() ? resources.GetResource(Corva::Material::ClassID, "Font.mat") : nullptr;
    return object != nullptr && Object::IsDerivedFrom(object->GetClassID(), Corva::Material::ClassID)
               ? static_cast<Corva::Material*>(object)
               : nullptr;
}

// Uses only x and y of the position; z is ignored.
int GUIElement_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition, MonoObject* camera)
{
    GUIElement& element = Self<GUIElement>(self);
    // No camera: the window; a camera given but gone is the caller's fault.
    const Camera* native = camera != nullptr ? ScriptingObjectToObjectOrRaise<Camera>(camera) : nullptr;
    // A null camera is passed on here and selects the window's rectangle.
    const Rectf rect = GetCameraRectOrWindow(native);
    return BoolToScriptingBool(element.HitTest(Vector2f(screenPosition->x, screenPosition->y), rect));
}

// Structures cross the managed boundary by pointer: getters fill the caller's storage, setters
// read from it.
void GUITexture_INTERNAL_get_color(MonoObject* self, ColorRGBAf* out)
{
    *out = Self<GUITexture>(self).GetColor();
}

void GUITexture_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* value)
{
    Self<GUITexture>(self).SetColor(*value);
}

MonoObject* GUITexture_get_texture(MonoObject* self)
{
    return ScriptingWrapperFor(Self<GUITexture>(self).GetTexture());
}

// Null is a valid value and leaves the element without a texture.
void GUITexture_set_texture(MonoObject* self, MonoObject* texture)
{
    GUITexture& element = Self<GUITexture>(self);
    // Converted before SetTexture is called, so an object that cannot be converted raises while
    // the element still has its old texture.
    Texture* native = texture != nullptr ? ScriptingObjectToObjectOrRaise<Texture>(texture) : nullptr;
    element.SetTexture(native);
}

void GUITexture_INTERNAL_get_pixelInset(MonoObject* self, Rectf* out)
{
    *out = Self<GUITexture>(self).GetPixelInset();
}

void GUITexture_INTERNAL_set_pixelInset(MonoObject* self, const Rectf* value)
{
    Self<GUITexture>(self).SetPixelInset(*value);
}

// Reading this property can change the element: the first read may replace a shared material with
// the element's own copy. GetMaterial is tried first, then the built-in font material, and null is
// returned when neither exists.
MonoObject* GUIText_get_material(MonoObject* self)
{
    GUIText& text = Self<GUIText>(self);
    Corva::Material* material = text.GetMaterial();
    if (material == nullptr)
        material = BuiltinFontMaterial();
    if (material == nullptr)
        return nullptr;
    // The element's own copy, kept on it so that later reads and the drawing use the same one.
    Corva::Material* instance = Corva::Material::GetInstantiatedMaterial(material, text.GetInstanceID(), true);
    // Stored only when the call returned a different material; if it hands back the one it was
    // given, there is nothing to replace.
    if (instance != nullptr && instance != material)
        text.SetMaterial(instance);
    return ScriptingWrapperFor(instance);
}

// Passes x and y to the layer and returns the wrapper of whatever element it reports.
MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition)
{
    GUILayer& layer = Self<GUILayer>(self);
    return ScriptingWrapperFor(layer.HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}

// Each row ties a managed method's full name to its native function. The cast to const void* drops
// the signature, so the compiler cannot notice a mismatch: parameters and return type must be kept
// in step with the managed declaration by hand, and a renamed method needs its string changed here
// too.
const InternalCallEntry kGUIElementCalls[] = {
    {"CorvaEngine.GUIElement::INTERNAL_CALL_HitTest", (const void*)&GUIElement_INTERNAL_CALL_HitTest},
    {"CorvaEngine.GUITexture::INTERNAL_get_color", (const void*)&GUITexture_INTERNAL_get_color},
    {"CorvaEngine.GUITexture::INTERNAL_set_color", (const void*)&GUITexture_INTERNAL_set_color},
    {"CorvaEngine.GUITexture::get_texture", (const void*)&GUITexture_get_texture},
    {"CorvaEngine.GUITexture::set_texture", (const void*)&GUITexture_set_texture},
    {"CorvaEngine.GUITexture::INTERNAL_get_pixelInset", (const void*)&GUITexture_INTERNAL_get_pixelInset},
    {"CorvaEngine.GUITexture::INTERNAL_set_pixelInset", (const void*)&GUITexture_INTERNAL_set_pixelInset},
    {"CorvaEngine.GUIText::get_material", (const void*)&GUIText_get_material},
    {"CorvaEngine.GUILayer::INTERNAL_CALL_HitTest", (const void*)&GUILayer_INTERNAL_CALL_HitTest},
};
} // namespace

// Has to run before managed code first calls one of these methods, because Mono looks internal
// calls up by name. No row count is passed, so a new call needs only its function and its row.
void AddGUIElementBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kGUIElementCalls));
}
