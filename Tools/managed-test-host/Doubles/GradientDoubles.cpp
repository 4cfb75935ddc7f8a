// Doubles of the gradient calls over the engine's own gradient (the managed gradient owns a real
// one through the test table's Init), written from what their owner will do: keys converted to and
// from the stored bytes and 16-bit times, colour keys reading back with alpha 1, each array checked
// before the gradient is read, and a missing gradient raising "GetRef".
#include <mono/metadata/object.h>

#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
// Every gradient double reaches its native object through here. The result is dereferenced at
// once, so the helper must raise "GetRef" instead of handing back null.
Gradient& GetGradient(MonoObject* self)
{
    return *GetHandleRecordOrRaise<Gradient>(self, "GetRef");
}

// The manager is dereferenced unchecked, so this may run only while a scripting manager exists.
CommonScriptingClasses& Classes()
{
    return GetScriptingManagerIfExists()->GetCommonClasses();
}

// The keys of a managed array, at most eight; false (logged) for a null array or more than eight.
template <class Key>
bool ReadKeys(MonoArray* array, const char* kind, const char* kindLower, Key (&keys)[Gradient::kMaxKeys], int& count)
{
    // Tested before the length is read, so a null array ends as a logged error and false.
    if (!array)
    {
        ErrorString(FormatString("SetKeys: Invalid input %sKey array", kind));
        return false;
    }
    count = ScriptingArrayLength(array);
    // This has to come before the copy, because keys is a caller's stack array of exactly kMaxKeys
    // elements. On failure count already holds the oversized number, so callers must not use it
    // after false.
    if (count > Gradient::kMaxKeys)
    {
        ErrorString(FormatString("Max number of %s keys is %d (given %d)", kindLower, (int)Gradient::kMaxKeys, count));
        return false;
    }
    for (int i = 0; i < count; ++i)
        keys[i] = ScriptingArrayElements<Key>(array)[i];
    return true;
}

ColorRGBAf Evaluate(MonoObject* self, float time)
{
    // Times outside the range take the end values: -0.5 is evaluated as 0 and 1.5 as 1.
    if (time < 0.0f)
        time = 0.0f;
    if (time > 1.0f)
        time = 1.0f;
    // The gradient answers in bytes, so the result is quantised: a channel of 128 comes back as
    // about 0.502, not 0.5.
    const ColorRGBA32 c = GetGradient(self).Evaluate(time);
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

MonoArray* GetColorKeys(MonoObject* self)
{
    const Gradient& gradient = GetGradient(self);
    GradientColorKey keys[Gradient::kMaxKeys];
    const int count = gradient.m_NumColorKeys;
    for (int i = 0; i < count; ++i)
    {
        // One m_Keys entry serves two lists: its red, green and blue belong to colour key i and
        // its alpha to alpha key i. The alpha is therefore not this colour key's, and 1 is
        // returned in its place.
        const ColorRGBA32 c = gradient.m_Keys[i];
        keys[i].color = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        // Stored times span 0 to 65535, so 65535 reads back as 1 and 32768 as about 0.500008.
        keys[i].time = gradient.m_ColorTimes[i] / 65535.0f;
    }
    return CreateScriptingArray(Classes().gradientColorKey, keys, count);
}

MonoArray* GetAlphaKeys(MonoObject* self)
{
    const Gradient& gradient = GetGradient(self);
    GradientAlphaKey keys[Gradient::kMaxKeys];
    const int count = gradient.m_NumAlphaKeys;
    for (int i = 0; i < count; ++i)
    {
        // Only the alpha byte is taken here, paired with m_AlphaTimes; the colour in the same
        // entry has its own time in m_ColorTimes.
        keys[i].alpha = gradient.m_Keys[i].a / 255.0f;
        keys[i].time = gradient.m_AlphaTimes[i] / 65535.0f;
    }
    return CreateScriptingArray(Classes().gradientAlphaKey, keys, count);
}

void SetColorKeys(MonoObject* self, MonoArray* array)
{
    GradientColorKey keys[Gradient::kMaxKeys];
    int count = 0;
    // The gradient is looked up only after the array passes, so a rejected array leaves the keys
    // as they were and raises no "GetRef".
    if (ReadKeys(array, "Color", "color", keys, count))
        GetGradient(self).SetColorKeys(keys, count);
}

void SetAlphaKeys(MonoObject* self, MonoArray* array)
{
    GradientAlphaKey keys[Gradient::kMaxKeys];
    int count = 0;
    if (ReadKeys(array, "Alpha", "alpha", keys, count))
        GetGradient(self).SetAlphaKeys(keys, count);
}

void SetKeys(MonoObject* self, MonoArray* colorArray, MonoArray* alphaArray)
{
    GradientColorKey colorKeys[Gradient::kMaxKeys];
    GradientAlphaKey alphaKeys[Gradient::kMaxKeys];
    int colorCount = 0;
    int alphaCount = 0;
    // Both arrays must pass before either is applied, so the gradient never takes half of the
    // change. A bad colour array stops the test there, and the alpha array is not examined or
    // logged.
    if (ReadKeys(colorArray, "Color", "color", colorKeys, colorCount) &&
        ReadKeys(alphaArray, "Alpha", "alpha", alphaKeys, alphaCount))
        GetGradient(self).SetKeys(colorKeys, colorCount, alphaKeys, alphaCount);
}

// The casts erase the signatures, so the compiler cannot check them: each function's parameters
// and return type must be kept in step with the managed declaration by hand.
const InternalCallEntry kGradientDoubles[] = {
    {"CorvaEngine.Gradient::Evaluate", (const void*)&Evaluate},
    {"CorvaEngine.Gradient::get_colorKeys", (const void*)&GetColorKeys},
    {"CorvaEngine.Gradient::set_colorKeys", (const void*)&SetColorKeys},
    {"CorvaEngine.Gradient::get_alphaKeys", (const void*)&GetAlphaKeys},
    {"CorvaEngine.Gradient::set_alphaKeys", (const void*)&SetAlphaKeys},
    {"CorvaEngine.Gradient::SetKeys", (const void*)&SetKeys},
};

struct AddGradientDoubles
{
    // Runs during static initialisation, so the table is handed over before the host starts the
    // engine.
    AddGradientDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kGradientDoubles)); }
} g_AddGradientDoubles;
} // namespace
