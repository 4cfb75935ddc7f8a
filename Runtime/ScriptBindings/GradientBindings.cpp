// CorvaEngine.Gradient: a managed handle on a native gradient that the managed object owns through
// its first field. Keys go to the stored bytes and 16-bit times and come back converted; every
// key array is checked before the gradient is read, so a refused array changes nothing; a missing
// gradient raises "GetRef". The finaliser's release waits for the main thread.
#include <mono/metadata/object.h>

#include <atomic>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/GradientBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

// The managed key records are read and written in place.
static_assert(sizeof(GradientColorKey) == 20, "GradientColorKey is a colour and a time");
static_assert(sizeof(GradientAlphaKey) == 8, "GradientAlphaKey is an alpha and a time");

namespace
{
std::atomic<int> g_LiveGradients{0};

Gradient& GetGradient(MonoObject* self)
{
    return *GetHandleRecordOrRaise<Gradient>(self, "GetRef");
}

CommonScriptingClasses& Classes()
{
    return GetScriptingManager()->GetCommonClasses();
}

// The keys of a managed array, at most eight, copied out before anything reads the gradient;
// false (logged) for a null array or more than eight.
template <class Key>
bool ReadKeys(MonoArray* array, const char* kind, const char* kindLower, Key (&keys)[Gradient::kMaxKeys], int& count)
{
    if (!array)
    {
        ErrorString(FormatString("SetKeys: Invalid input %sKey array", kind));
        return false;
    }
    count = ScriptingArrayLength(array);
    if (count > Gradient::kMaxKeys)
    {
        ErrorString(FormatString("Max number of %s keys is %d (given %d)", kindLower, (int)Gradient::kMaxKeys, count));
        return false;
    }
    const Key* elements = count ? ScriptingArrayElements<Key>(array) : nullptr;
    for (int i = 0; i < count; ++i)
        keys[i] = elements[i];
    return true;
}

void DeleteGradient(void* gradient)
{
    DeleteObjectWithLabel(static_cast<Gradient*>(gradient), kMemScriptManager);
    g_LiveGradients.fetch_sub(1, std::memory_order_relaxed);
}

void Gradient_Init(MonoObject* self)
{
    SetHandleObjectRecord(self, NewObjectWithLabel<Gradient>(kMemScriptManager));
    g_LiveGradients.fetch_add(1, std::memory_order_relaxed);
}

// The field is cleared before the release, so that a second call (the finaliser after an explicit
// one) finds nothing to free. The collector's finaliser thread must not free engine memory: the
// release waits for the main thread there.
void Gradient_Cleanup(MonoObject* self)
{
    void* gradient = GetHandleObjectRecord(self);
    if (!gradient)
        return;
    SetHandleObjectRecord(self, nullptr);
    ReleaseOnMainThread(&DeleteGradient, gradient);
}

// NaN passes the clamp; the gradient counts it as time 0.
ColorRGBAf Gradient_Evaluate(MonoObject* self, float time)
{
    if (time < 0.0f)
        time = 0.0f;
    if (time > 1.0f)
        time = 1.0f;
    const ColorRGBA32 c = GetGradient(self).Evaluate(time);
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Colour keys carry no alpha of their own (the alpha bytes belong to the alpha keys): 1.
MonoArray* Gradient_get_colorKeys(MonoObject* self)
{
    const Gradient& gradient = GetGradient(self);
    GradientColorKey keys[Gradient::kMaxKeys];
    const int count = gradient.m_NumColorKeys;
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32 c = gradient.m_Keys[i];
        keys[i].color = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        keys[i].time = gradient.m_ColorTimes[i] / 65535.0f;
    }
    return CreateScriptingArray(Classes().gradientColorKey, keys, count);
}

MonoArray* Gradient_get_alphaKeys(MonoObject* self)
{
    const Gradient& gradient = GetGradient(self);
    GradientAlphaKey keys[Gradient::kMaxKeys];
    const int count = gradient.m_NumAlphaKeys;
    for (int i = 0; i < count; ++i)
    {
        keys[i].alpha = gradient.m_Keys[i].a / 255.0f;
        keys[i].time = gradient.m_AlphaTimes[i] / 65535.0f;
    }
    return CreateScriptingArray(Classes().gradientAlphaKey, keys, count);
}

void Gradient_set_colorKeys(MonoObject* self, MonoArray* array)
{
    GradientColorKey keys[Gradient::kMaxKeys];
    int count = 0;
    if (ReadKeys(array, "Color", "color", keys, count))
        GetGradient(self).SetColorKeys(keys, count);
}

void Gradient_set_alphaKeys(MonoObject* self, MonoArray* array)
{
    GradientAlphaKey keys[Gradient::kMaxKeys];
    int count = 0;
    if (ReadKeys(array, "Alpha", "alpha", keys, count))
        GetGradient(self).SetAlphaKeys(keys, count);
}

// Both arrays are checked before either kind of key changes.
void Gradient_SetKeys(MonoObject* self, MonoArray* colorArray, MonoArray* alphaArray)
{
    GradientColorKey colorKeys[Gradient::kMaxKeys];
    GradientAlphaKey alphaKeys[Gradient::kMaxKeys];
    int colorCount = 0;
    int alphaCount = 0;
    if (ReadKeys(colorArray, "Color", "color", colorKeys, colorCount) &&
        ReadKeys(alphaArray, "Alpha", "alpha", alphaKeys, alphaCount))
        GetGradient(self).SetKeys(colorKeys, colorCount, alphaKeys, alphaCount);
}

const InternalCallEntry kGradientCalls[] = {
    {"CorvaEngine.Gradient::Init", (const void*)&Gradient_Init},
    {"CorvaEngine.Gradient::Cleanup", (const void*)&Gradient_Cleanup},
    {"CorvaEngine.Gradient::Evaluate", (const void*)&Gradient_Evaluate},
    {"CorvaEngine.Gradient::get_colorKeys", (const void*)&Gradient_get_colorKeys},
    {"CorvaEngine.Gradient::set_colorKeys", (const void*)&Gradient_set_colorKeys},
    {"CorvaEngine.Gradient::get_alphaKeys", (const void*)&Gradient_get_alphaKeys},
    {"CorvaEngine.Gradient::set_alphaKeys", (const void*)&Gradient_set_alphaKeys},
    {"CorvaEngine.Gradient::SetKeys", (const void*)&Gradient_SetKeys},
};
} // namespace

int GetLiveScriptGradientCount()
{
    return g_LiveGradients.load(std::memory_order_relaxed);
}

void AddGradientBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kGradientCalls));
}
