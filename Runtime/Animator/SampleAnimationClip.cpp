/*
 * Poses a hierarchy by trying the object's Animator first and falling back to the clip's own
 * curves. In the fallback each curve is bound by path from the root transform, evaluated at the
 * wrapped time and written to the bound field, whose owner is then notified. Rotations come first,
 * then positions, scales and float curves. A curve that cannot be bound is skipped and the others
 * still apply.
 */
#include "Runtime/Animator/SampleAnimationClip.h"

#include <cmath>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"

namespace
{
constexpr int kTransformClassID = 4;

// The bound transform field takes the floats; the target then propagates the change.
void StoreFloats(const BoundCurve& bound, const float* values, int count)
{
    // The field must hold at least count adjacent floats: four in x, y, z, w order for a rotation,
    // three for a position or scale.
    float* field = static_cast<float*>(bound.targetAddress);
    for (int i = 0; i < count; ++i)
        field[i] = values[i];
    if (bound.targetObject)
        bound.targetObject->OnAfterLoad(0);
}

bool Bind(const char* path, int classID, const char* attribute, MonoScript* script, Transform& root, BoundCurve& bound)
{
    CurveID id(path, classID, attribute, script, 0);
    // A binding without an address counts as a failure, since StoreFloats writes through it
    // unchecked.
    return AnimationBinder::BindCurve(id, root, bound) && bound.targetAddress;
}
} // namespace

void SampleAnimationClip(Corva::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    const float wrapped = WrapAnimationTime(time, range.first, range.second, wrapMode);
    Transform* root = gameObject.GetTransform();
    if (!root)
        return;
    // The Animator gets the unwrapped time; the wrapped one serves only the curves below. When it
    // returns false, sampling goes on with those curves.
    if (auto* animator = static_cast<Animator*>(gameObject.GetComponentDerivedFrom(Animator::ClassID)))
        if (animator->SampleClipWithBindings(clip, time))
            return;

    for (const QuaternionCurve& curve : clip.GetRotationCurves())
    {
        BoundCurve bound;
        // A curve with fewer than two keys is left out, so the field keeps its present value.
        if (curve.curve.GetKeyCount() < 2 || !Bind(curve.path.c_str(), kTransformClassID, "m_LocalRotation", nullptr, *root, bound))
            continue;
        const Quaternionf q = curve.curve.Evaluate(wrapped);
        // Scaled to unit length before storing: (0, 0.5, 0, 0.5) has length 0.7071 and becomes (0,
        // 0.7071, 0, 0.7071). Below 1e-5 the division is avoided and the identity (0, 0, 0, 1) is
        // stored.
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        const float values[4] = {length < 1e-5f ? 0.0f : q.x / length, length < 1e-5f ? 0.0f : q.y / length,
                                 length < 1e-5f ? 0.0f : q.z / length, length < 1e-5f ? 1.0f : q.w / length};
        StoreFloats(bound, values, 4);
    }
    for (auto [curves, attribute] : {std::pair{&clip.GetPositionCurves(), "m_LocalPosition"},
                                     std::pair{&clip.GetScaleCurves(), "m_LocalScale"}})
        for (const Vector3Curve& curve : *curves)
        {
            BoundCurve bound;
            if (curve.curve.GetKeyCount() < 2 || !Bind(curve.path.c_str(), kTransformClassID, attribute, nullptr, *root, bound))
                continue;
            const Vector3f v = curve.curve.Evaluate(wrapped);
            const float values[3] = {v.x, v.y, v.z};
            StoreFloats(bound, values, 3);
        }
    for (const FloatCurve& curve : clip.GetFloatCurves())
    {
        BoundCurve bound;
        // Class, attribute and script come from the curve itself, so the target need not be a
        // transform.
        CurveID id(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script.Resolve(), 0);
        if (curve.curve.GetKeyCount() < 2 || !AnimationBinder::BindCurve(id, *root, bound))
            continue;
        AnimationBinding::SetBoundCurveFloatValue(bound, curve.curve.EvaluateClamped(wrapped));
        AnimationBinding::AfterWriteBoundField(bound);
    }
}
