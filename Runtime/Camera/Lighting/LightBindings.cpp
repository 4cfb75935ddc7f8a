// CorvaEngine.Light: the colour scripts read and set; setting it refreshes what the light hands
// its shaders.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
Light& Self(MonoObject* self)
{
    // Dereferenced at once, so a script object with no light behind it has to raise inside the
    // conversion, not come back as null.
    return *ScriptingObjectToObjectOrRaise<Light>(self);
}

void Light_INTERNAL_get_color(MonoObject* self, ColorRGBAf* out)
{
    *out = Self(self).GetColor();
}

void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color)
{
    Self(self).SetColor(*color);
}

// Each name must match the script-side declaration exactly, and so must the signature: the
// functions are stored as untyped pointers, which the compiler can't check.
const InternalCallEntry kLightCalls[] = {
    {"CorvaEngine.Light::INTERNAL_get_color", (const void*)&Light_INTERNAL_get_color},
    {"CorvaEngine.Light::INTERNAL_set_color", (const void*)&Light_INTERNAL_set_color},
};
} // namespace

void AddLightBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kLightCalls));
}
