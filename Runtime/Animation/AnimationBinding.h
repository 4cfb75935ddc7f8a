#pragma once
// Reading and writing bound animated values: the generic values of clips made for the animator
// and the legacy bound curves. Truth values driven by floats are true above 0.001 or below -0.001.
// Main thread: script fields are reached through their component's live managed instance.

#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class Object;
struct BoundCurve;

namespace AnimationBinding
{
// The mode value of AwakeFromLoad after animation wrote a plain field.
constexpr int kAnimationAwakeFromLoad = 16;

inline bool FloatToBool(float value)
{
    return value > 0.001f || value < -0.001f;
}

// The field's address now: a native field's stored address, or a script field's offset in the
// script component's live managed instance (null when it has none).
void* GetGenericFieldAddress(const BoundGenericValue& bound);

void SetGenericFloatValue(const BoundGenericValue& bound, float value);
float GetGenericFloatValue(const BoundGenericValue& bound);
void SetGenericPPtrValue(const BoundGenericValue& bound, int instanceID);
int GetGenericPPtrValue(const BoundGenericValue& bound);
// Kinds 5 and 6.
bool IsDirectFieldBinding(const BoundGenericValue& bound);
// AwakeFromLoad with mode 16, once the object's fields were written.
void NotifyAnimatedObject(Object& object);

// Legacy bound curves: true when something was written.
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
// After a plain field write (kinds 5 and 6): tells the target that animation changed it.
void AfterWriteBoundField(const BoundCurve& bound);
} // namespace AnimationBinding
