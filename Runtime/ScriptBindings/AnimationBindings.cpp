// CorvaEngine.Animation, AnimationState, AnimationClip, AnimationCurve and AnimationEvent: each call
// resolves its managed object to the native one (raising into the script when it is gone),
// converts the arguments and forwards to the animation classes. Main thread.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <algorithm>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveKeyOperations.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animator/SampleAnimationClip.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Managed booleans arrive as one byte. Setters compare the byte with 0, so a non-zero value other
// than 1 still counts as true.
typedef unsigned char ScriptBool;
// AnimationClip_SetCurve compares against this ID: for such a class the ID alone does not say
// which script is meant, so a MonoScript has to be found as well.
constexpr int kMonoBehaviourClassID = 114;

// The result is dereferenced without a check because a missing native object raises and does not
// come back here. Callers may therefore use the reference at once.
Animation& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Animation>(self);
}

AnimationClip& Clip(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<AnimationClip>(self);
}

// A curve is a plain native record whose pointer is kept in the managed object, not an engine
// object. It exists from AnimationCurve_Init until AnimationCurve_Cleanup, and a use outside that
// span raises here.
AnimationCurve& Curve(MonoObject* self)
{
    return *GetHandleRecordOrRaise<AnimationCurve>(self, "GetRef");
}

// States are reached through a stored pointer like curves, but no binding in the table creates or
// deletes one directly.
AnimationState& State(MonoObject* self)
{
    return *GetHandleRecordOrRaise<AnimationState>(self, "GetRef");
}

// Hands a native state to scripts. GetOrCreate receives the address of the handle stored in the
// state itself, which ties the managed wrapper to that state instead of to the call that asked for
// it.
MonoObject* StateToScripting(AnimationState* state)
{
    ScriptingManager* manager = GetScriptingManager();
    // A null state becomes a null reference in the script, not an exception. The same happens when
    // there is no scripting manager to supply the wrapper's class.
    if (!state || !manager)
        return nullptr;
    return ScriptingObjectWithHandle::GetOrCreate(&state->GetScriptingHandle(), manager->GetCommonClasses().animationState);
}

// GameObject.SampleAnimation: both objects checked, the clip's own wrap mode.
void GameObject_SampleAnimation(MonoObject* self, MonoObject* clip, float time)
{
    // Both references are resolved before sampling starts, so a raise for either one leaves the
    // game object as it was.
    Corva::GameObject& gameObject = *ScriptingObjectToObjectOrRaise<Corva::GameObject>(self);
    AnimationClip& animationClip = Clip(clip);
    SampleAnimationClip(gameObject, animationClip, time, animationClip.GetWrapMode());
}

// Animation.

MonoObject* Animation_get_clip(MonoObject* self)
{
    return ScriptingWrapperFor(Self(self).GetClip());
}
void Animation_set_clip(MonoObject* self, MonoObject* clip)
{
    Animation& animation = Self(self);
    // The conversion that does not raise is used here, so a script may assign null. AddClip and
    // RemoveClip go through Clip() and insist on a live clip.
    animation.SetClip(ScriptingObjectToObject<AnimationClip>(clip));
}
// Boolean results in the Animation calls go back as a whole int through BoolToScriptingBool,
// although boolean arguments come in as a single byte.
int Animation_get_playAutomatically(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).GetPlayAutomatically());
}
void Animation_set_playAutomatically(MonoObject* self, ScriptBool value)
{
    Self(self).SetPlayAutomatically(value != 0);
}
int Animation_get_wrapMode(MonoObject* self)
{
    return Self(self).GetWrapMode();
}
// The mode crosses as a plain int and is not range-checked here. The same holds for the play,
// queue and culling values below.
void Animation_set_wrapMode(MonoObject* self, int mode)
{
    Self(self).SetWrapMode(mode);
}
void Animation_INTERNAL_CALL_Stop(MonoObject* self)
{
    Self(self).Stop();
}
void Animation_Internal_StopByName(MonoObject* self, MonoString* name)
{
    // The object is resolved in a statement of its own, ahead of the string conversion. A raise
    // that leaves through the Mono runtime does not run C++ destructors, so a std::string already
    // built at that point would leak. The other calls that take names keep this order.
    Animation& animation = Self(self);
    animation.Stop(ScriptingStringToStd(name));
}
void Animation_Internal_RewindByName(MonoObject* self, MonoString* name)
{
    Animation& animation = Self(self);
    animation.Rewind(ScriptingStringToStd(name));
}
void Animation_INTERNAL_CALL_Rewind(MonoObject* self)
{
    Self(self).Rewind();
}
void Animation_INTERNAL_CALL_Sample(MonoObject* self)
{
    Self(self).Sample();
}
int Animation_get_isPlaying(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).IsPlaying());
}
int Animation_IsPlaying(MonoObject* self, MonoString* name)
{
    Animation& animation = Self(self);
    return BoolToScriptingBool(animation.IsPlaying(ScriptingStringToStd(name)));
}
int Animation_Play(MonoObject* self, MonoString* name, int mode)
{
    Animation& animation = Self(self);
    return BoolToScriptingBool(animation.Play(ScriptingStringToStd(name), mode));
}
void Animation_CrossFade(MonoObject* self, MonoString* name, float fadeLength, int mode)
{
    Animation& animation = Self(self);
    animation.CrossFade(ScriptingStringToStd(name), fadeLength, mode);
}
void Animation_Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    Animation& animation = Self(self);
    animation.Blend(ScriptingStringToStd(name), targetWeight, fadeLength);
}
MonoObject* Animation_CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode)
{
    Animation& animation = Self(self);
    // The queued state is wrapped for the script, and a null state comes out as null.
    return StateToScripting(animation.CrossFadeQueued(ScriptingStringToStd(name), fadeLength, queue, mode));
}
MonoObject* Animation_PlayQueued(MonoObject* self, MonoString* name, int queue, int mode)
{
    Animation& animation = Self(self);
    return StateToScripting(animation.PlayQueued(ScriptingStringToStd(name), queue, mode));
}
void Animation_AddClip(MonoObject* self, MonoObject* clip, MonoString* newName, int firstFrame, int lastFrame,
                       ScriptBool addLoopFrame)
{
    Animation& animation = Self(self);
    // The clip is resolved after the component but still before newName is converted, so neither
    // raise can happen while a string is alive. The frame numbers are forwarded unchecked.
    AnimationClip& native = Clip(clip);
    animation.AddClip(native, ScriptingStringToStd(newName), firstFrame, lastFrame, addLoopFrame != 0);
}
void Animation_RemoveClip(MonoObject* self, MonoObject* clip)
{
    Animation& animation = Self(self);
    animation.RemoveClip(Clip(clip));
}
// Removal by name needs its own entry name because the table's names carry no parameter list, so
// two overloads called RemoveClip could not be told apart.
void Animation_RemoveClip2(MonoObject* self, MonoString* name)
{
    Animation& animation = Self(self);
    animation.RemoveClip(ScriptingStringToStd(name));
}
int Animation_GetClipCount(MonoObject* self)
{
    return Self(self).GetClipCount();
}
int Animation_PlayDefaultAnimation(MonoObject* self, int mode)
{
    return BoolToScriptingBool(Self(self).PlayDefaultAnimation(mode));
}
void Animation_INTERNAL_CALL_SyncLayer(MonoObject* self, int layer)
{
    Self(self).SyncLayer(layer);
}
MonoObject* Animation_GetState(MonoObject* self, MonoString* name)
{
    Animation& animation = Self(self);
    return StateToScripting(animation.GetState(ScriptingStringToStd(name)));
}
MonoObject* Animation_GetStateAtIndex(MonoObject* self, int index)
{
    Animation& animation = Self(self);
    // With three states the indices 0 to 2 pass, while -1 and 3 raise. Nothing returns after the
    // raise, so the code below relies on it not coming back.
    if (index < 0 || index >= animation.GetStateCount())
        RaiseCorvaException("Animation State out of bounds!");
    return StateToScripting(animation.GetStateAtIndex(index));
}
int Animation_GetStateCount(MonoObject* self)
{
    return Self(self).GetStateCount();
}
int Animation_get_animatePhysics(MonoObject* self)
{
    return BoolToScriptingBool(Self(self).GetAnimatePhysics());
}
void Animation_set_animatePhysics(MonoObject* self, ScriptBool value)
{
    Self(self).SetAnimatePhysics(value != 0);
}
int Animation_get_animateOnlyIfVisible(MonoObject* self)
{
    // A boolean view of the culling type: a type other than kCullBasedOnRenderers reads as false.
    return BoolToScriptingBool(Self(self).GetCullingType() == Animation::kCullBasedOnRenderers);
}
void Animation_set_animateOnlyIfVisible(MonoObject* self, ScriptBool value)
{
    // Writing false stores kCullAlways. Reading this property and writing it back can therefore
    // change a culling type that is neither of the two constants.
    Self(self).SetCullingType(value != 0 ? Animation::kCullBasedOnRenderers : Animation::kCullAlways);
}
int Animation_get_cullingType(MonoObject* self)
{
    return Self(self).GetCullingType();
}
void Animation_set_cullingType(MonoObject* self, int type)
{
    Self(self).SetCullingType(type);
}
void Animation_INTERNAL_get_localBounds(MonoObject* self, AABB* bounds)
{
    // Called for its check alone, so a destroyed component still raises. The bounds written back
    // are a zero box at the origin and do not depend on the component.
    Self(self);
    *bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}
void Animation_INTERNAL_set_localBounds(MonoObject* self, AABB*)
{
    // The object is checked and the value is dropped, which is why the bounds parameter has no
    // name. The getter goes on returning its zero box afterwards.
    Self(self);
}

// AnimationState.

void AnimationState_set_enabled(MonoObject* self, ScriptBool value)
{
    State(self).SetEnabled(value != 0);
}
void AnimationState_set_weight(MonoObject* self, float weight)
{
    State(self).SetWeight(weight);
}
void AnimationState_set_normalizedTime(MonoObject* self, float value)
{
    State(self).SetNormalizedTime(value);
}
float AnimationState_get_speed(MonoObject* self)
{
    return State(self).GetSpeed();
}
void AnimationState_set_speed(MonoObject* self, float speed)
{
    State(self).SetSpeed(speed);
}
MonoObject* AnimationState_get_clip(MonoObject* self)
{
    // The state is resolved or raises first, then its clip is wrapped in the same way as in
    // Animation_get_clip.
    return ScriptingWrapperFor(State(self).GetClip());
}
MonoString* AnimationState_get_name(MonoObject* self)
{
    return CreateScriptingStringFromStd(State(self).GetName());
}

// AnimationEvent.

void AnimationEvent_Destroy(MonoObject* self)
{
    // This lookup does not raise, so destroying an event that has no record does nothing.
    if (auto* event = static_cast<AnimationEvent*>(GetHandleObjectRecord(self)))
    {
        delete event;
        // A second call or a later use finds no record instead of a freed one.
        SetHandleObjectRecord(self, nullptr);
    }
}

// AnimationClip.

void AnimationClip_Internal_CreateAnimationClip(MonoObject* self)
{
    // Ties a new native clip to the managed object under construction. The other clip calls depend
    // on that link, since Clip() raises without it.
    CreateObjectForScript<AnimationClip>(self, kMemAnimation);
}
float AnimationClip_get_length(MonoObject* self)
{
    return Clip(self).GetLength();
}
float AnimationClip_get_startTime(MonoObject* self)
{
    // GetRange returns a pair: first is the start time, and second, used by the stop time getter,
    // is the end.
    return Clip(self).GetRange().first;
}
float AnimationClip_get_stopTime(MonoObject* self)
{
    return Clip(self).GetRange().second;
}
float AnimationClip_get_frameRate(MonoObject* self)
{
    // What scripts call the frame rate is the clip's sample rate, for the getter and the setter
    // alike.
    return Clip(self).GetSampleRate();
}
void AnimationClip_set_frameRate(MonoObject* self, float rate)
{
    Clip(self).SetSampleRate(rate);
}
int AnimationClip_get_wrapMode(MonoObject* self)
{
    return Clip(self).GetWrapMode();
}
void AnimationClip_set_wrapMode(MonoObject* self, int mode)
{
    Clip(self).SetWrapMode(mode);
}
// Turns the managed type into a native class ID, plus a MonoScript when the class is a script, and
// passes both on with the path and property. A type whose ID is not 114 goes through with a null
// script; one with ID 114 must have its MonoScript found or no curve is set.
void AnimationClip_SetCurve(MonoObject* self, MonoString* path, MonoObject* type, MonoString* property,
                            MonoObject* curve)
{
    AnimationClip& clip = Clip(self);
    // This raise comes before either string is converted, so no std::string is alive when it
    // leaves the function.
    if (!type)
        RaiseNullReferenceException("%s", "(null)");
    // A null curve, or one already cleaned up, is passed on as a null record. Unlike a null type
    // it does not raise.
    AnimationCurve* record = curve ? static_cast<AnimationCurve*>(GetHandleObjectRecord(curve)) : nullptr;
    // A System.Type object wraps a MonoType, so two steps are needed to get from the managed
    // argument to the class that the lookups work with.
    MonoType* monoType = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(type));
    MonoClass* klass = monoType ? mono_class_from_mono_type(monoType) : nullptr;
    const int classID = ScriptingClassToClassID(klass);
    MonoScript* script = nullptr;
    if (classID == kMonoBehaviourClassID)
    {
        MonoManager* manager = GetMonoManagerIfExists();
        Object* found = manager ? manager->FindMonoScriptForClass(klass) : nullptr;
        // The lookup returns a plain Object, so its class is tested before the static_cast. A
        // missing manager, a failed lookup and an object of another class all end as a null
        // script.
        script = found && Object::IsDerivedFrom(found->GetClassID(), MonoScript::ClassID) ? static_cast<MonoScript*>(found)
                                                                                          : nullptr;
        // This failure is logged instead of raised: the script carries on and the clip keeps its
        // curves unchanged.
        if (!script)
        {
            ErrorString("The script class couldn't be found");
            return;
        }
    }
    clip.SetCurve(ScriptingStringToStd(path), classID, script, ScriptingStringToStd(property), record);
}
void AnimationClip_AddEvent(MonoObject* self, MonoObject* event)
{
    AnimationClip& clip = Clip(self);
    auto* record = event ? static_cast<AnimationEvent*>(GetHandleObjectRecord(event)) : nullptr;
    // A null event and an event whose record was destroyed raise the same exception.
    if (!record)
        RaiseNullReferenceException("%s", "(null)");
    // The record still belongs to the managed event, which frees it in AnimationEvent_Destroy.
    clip.AddEvent(*record);
}
void AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity(MonoObject* self)
{
    Clip(self).EnsureQuaternionContinuity();
}
void AnimationClip_INTERNAL_CALL_ClearCurves(MonoObject* self)
{
    Clip(self).ClearCurves();
}
void AnimationClip_INTERNAL_get_localBounds(MonoObject* self, AABB* bounds)
{
    *bounds = Clip(self).GetBounds();
}
// Bounds travel by pointer in both directions, so the native AABB must keep the same memory layout
// as the managed struct.
void AnimationClip_INTERNAL_set_localBounds(MonoObject* self, AABB* bounds)
{
    Clip(self).SetBounds(*bounds);
}

// AnimationCurve.

void SetKeysFromArray(AnimationCurve& curve, MonoArray* keys)
{
    // A null array counts as zero keys, so setting null empties the curve.
    const int count = keys ? ScriptingArrayLength(keys) : 0;
    dynamic_array<Keyframe>& stored = curve.GetKeys();
    // The new elements may stay uninitialised because the copy below overwrites every one of them.
    stored.resize_uninitialized(size_t(std::max(count, 0)));
    // The keys are copied as raw bytes, which holds only while the native Keyframe matches the
    // managed struct in size and field order. The guard also avoids asking for the address of
    // element 0 in an empty or null array.
    if (count > 0)
        std::memcpy(stored.data(), mono_array_addr_with_size(keys, sizeof(Keyframe), 0), sizeof(Keyframe) * size_t(count));
    curve.InvalidateCache();
    // Scripts may pass keys in any order, so times 2, 0, 1 are stored as 0, 1, 2. std::sort is not
    // stable: keys with equal times can end up in either order.
    std::sort(stored.begin(), stored.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // Sorting has moved keys, so nothing cached from the earlier order may survive it.
    curve.InvalidateCache();
}

// Runs for a managed curve under construction, giving it the native record that the other curve
// calls look up.
void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    auto* curve = new AnimationCurve();
    // Both ends start out clamped, and the wrap mode setters can change them later.
    curve->SetPreInfinity(kWrapClampForever);
    curve->SetPostInfinity(kWrapClampForever);
    // The record is attached before the keys are copied, so from here on AnimationCurve_Cleanup
    // can find and free it.
    SetHandleObjectRecord(self, curve);
    // Without an array the new curve simply has no keys.
    if (keys)
        SetKeysFromArray(*curve, keys);
}
void AnimationCurve_Cleanup(MonoObject* self)
{
    // Cleaning up a curve that has no record does nothing, so a repeated call does not delete
    // twice.
    if (auto* curve = static_cast<AnimationCurve*>(GetHandleObjectRecord(self)))
    {
        delete curve;
        // Once the pointer is cleared, a later use through Curve() raises instead of reaching
        // freed memory.
        SetHandleObjectRecord(self, nullptr);
    }
}
float AnimationCurve_Evaluate(MonoObject* self, float time)
{
    return Curve(self).Evaluate(time);
}
int AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    // A key given as time and value carries no tangents, so it goes through the smoothing helper.
    // AddKey_Internal below takes a whole Keyframe and adds it as it stands.
    return AddKeySmoothed(Curve(self), time, value);
}
int AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, Keyframe* key)
{
    return Curve(self).AddKey(*key);
}
int AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int index, Keyframe* key)
{
    AnimationCurve& curve = Curve(self);
    // An empty curve rejects every index, since 0 is already not below the count. The later calls
    // that take an index use the same test and name themselves in the message.
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "MoveKey");
    // This is the free function from the key operations, not a recursive call.
    return MoveKey(curve, index, *key);
}
void AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    AnimationCurve& curve = Curve(self);
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "RemoveKey");
    // The range excludes its end, so index 2 becomes 2 to 3 and removes one key.
    curve.RemoveKeys(index, index + 1);
}
int AnimationCurve_get_length(MonoObject* self)
{
    return Curve(self).GetKeyCount();
}
void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    SetKeysFromArray(Curve(self), keys);
}
Keyframe AnimationCurve_GetKey_Internal(MonoObject* self, int index)
{
    AnimationCurve& curve = Curve(self);
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "GetKey");
    // The key is returned by value, so changes a script makes to it do not reach the curve until
    // it passes the key back, for example through MoveKey.
    return curve.GetKeys()[size_t(index)];
}
MonoArray* AnimationCurve_GetKeys(MonoObject* self)
{
    AnimationCurve& curve = Curve(self);
    MonoClass* keyframe = GetScriptingManager() ? GetScriptingManager()->GetCommonClasses().keyframe : nullptr;
    // A curve without keys yields an empty array, not null, so scripts can loop over the result
    // without a check.
    if (curve.GetKeyCount() == 0)
        return CreateEmptyScriptingArray(keyframe);
    // The managed array has its own storage. Editing it leaves the curve alone until the array is
    // passed to SetKeys.
    return CreateScriptingArray(keyframe, curve.GetKeys().data(), curve.GetKeyCount());
}
void AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    AnimationCurve& curve = Curve(self);
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "SmoothTangents");
    // The index has been checked above, but the weight is forwarded as given.
    SmoothTangents(curve, index, weight);
}
int AnimationCurve_get_preWrapMode(MonoObject* self)
{
    // The wrap mode before the first key is the native pre-infinity mode, and the one after the
    // last key is the post-infinity mode.
    return Curve(self).GetPreInfinity();
}
void AnimationCurve_set_preWrapMode(MonoObject* self, int mode)
{
    Curve(self).SetPreInfinity(mode);
}
int AnimationCurve_get_postWrapMode(MonoObject* self)
{
    return Curve(self).GetPostInfinity();
}
void AnimationCurve_set_postWrapMode(MonoObject* self, int mode)
{
    Curve(self).SetPostInfinity(mode);
}

// Builds the script-side name and the function address from the same two words: (Animation,
// get_clip) gives "CorvaEngine.Animation::get_clip" and &Animation_get_clip. A function must
// follow the Class_method pattern to be listed this way.
#define ANIMATION_CALL(klass, method) {"CorvaEngine." #klass "::" #method, (const void*)&klass##_##method}

// Casting to const void* discards the signature, so the compiler cannot check these functions
// against their managed declarations. A change to a parameter or return type has to be made on
// both sides, or arguments will be misread at run time.
const InternalCallEntry kAnimationCalls[] = {
    ANIMATION_CALL(Animation, get_clip),
    ANIMATION_CALL(Animation, set_clip),
    ANIMATION_CALL(Animation, get_playAutomatically),
    ANIMATION_CALL(Animation, set_playAutomatically),
    ANIMATION_CALL(Animation, get_wrapMode),
    ANIMATION_CALL(Animation, set_wrapMode),
    ANIMATION_CALL(Animation, INTERNAL_CALL_Stop),
    ANIMATION_CALL(Animation, Internal_StopByName),
    ANIMATION_CALL(Animation, Internal_RewindByName),
    ANIMATION_CALL(Animation, INTERNAL_CALL_Rewind),
    ANIMATION_CALL(Animation, INTERNAL_CALL_Sample),
    ANIMATION_CALL(Animation, get_isPlaying),
    ANIMATION_CALL(Animation, IsPlaying),
    ANIMATION_CALL(Animation, Play),
    ANIMATION_CALL(Animation, CrossFade),
    ANIMATION_CALL(Animation, Blend),
    ANIMATION_CALL(Animation, CrossFadeQueued),
    ANIMATION_CALL(Animation, PlayQueued),
    ANIMATION_CALL(Animation, AddClip),
    ANIMATION_CALL(Animation, RemoveClip),
    ANIMATION_CALL(Animation, RemoveClip2),
    ANIMATION_CALL(Animation, GetClipCount),
    ANIMATION_CALL(Animation, PlayDefaultAnimation),
    ANIMATION_CALL(Animation, INTERNAL_CALL_SyncLayer),
    ANIMATION_CALL(Animation, GetState),
    ANIMATION_CALL(Animation, GetStateAtIndex),
    ANIMATION_CALL(Animation, GetStateCount),
    ANIMATION_CALL(Animation, get_animatePhysics),
    ANIMATION_CALL(Animation, set_animatePhysics),
    ANIMATION_CALL(Animation, get_animateOnlyIfVisible),
    ANIMATION_CALL(Animation, set_animateOnlyIfVisible),
    ANIMATION_CALL(Animation, get_cullingType),
    ANIMATION_CALL(Animation, set_cullingType),
    ANIMATION_CALL(Animation, INTERNAL_get_localBounds),
    ANIMATION_CALL(Animation, INTERNAL_set_localBounds),
    ANIMATION_CALL(AnimationState, set_enabled),
    ANIMATION_CALL(AnimationState, set_weight),
    ANIMATION_CALL(AnimationState, set_normalizedTime),
    ANIMATION_CALL(AnimationState, get_speed),
    ANIMATION_CALL(AnimationState, set_speed),
    ANIMATION_CALL(AnimationState, get_clip),
    ANIMATION_CALL(AnimationState, get_name),
    ANIMATION_CALL(AnimationEvent, Destroy),
    ANIMATION_CALL(AnimationClip, Internal_CreateAnimationClip),
    ANIMATION_CALL(AnimationClip, get_length),
    ANIMATION_CALL(AnimationClip, get_startTime),
    ANIMATION_CALL(AnimationClip, get_stopTime),
    ANIMATION_CALL(AnimationClip, get_frameRate),
    ANIMATION_CALL(AnimationClip, set_frameRate),
    ANIMATION_CALL(AnimationClip, SetCurve),
    ANIMATION_CALL(AnimationClip, INTERNAL_CALL_EnsureQuaternionContinuity),
    ANIMATION_CALL(AnimationClip, INTERNAL_CALL_ClearCurves),
    ANIMATION_CALL(AnimationClip, get_wrapMode),
    ANIMATION_CALL(AnimationClip, set_wrapMode),
    ANIMATION_CALL(AnimationClip, AddEvent),
    ANIMATION_CALL(AnimationClip, INTERNAL_get_localBounds),
    ANIMATION_CALL(AnimationClip, INTERNAL_set_localBounds),
    ANIMATION_CALL(AnimationCurve, Init),
    ANIMATION_CALL(AnimationCurve, Cleanup),
    ANIMATION_CALL(AnimationCurve, Evaluate),
    ANIMATION_CALL(AnimationCurve, AddKey),
    ANIMATION_CALL(AnimationCurve, INTERNAL_CALL_AddKey_Internal),
    ANIMATION_CALL(AnimationCurve, INTERNAL_CALL_MoveKey),
    ANIMATION_CALL(AnimationCurve, RemoveKey),
    ANIMATION_CALL(AnimationCurve, get_length),
    ANIMATION_CALL(AnimationCurve, SetKeys),
    ANIMATION_CALL(AnimationCurve, GetKey_Internal),
    ANIMATION_CALL(AnimationCurve, GetKeys),
    ANIMATION_CALL(AnimationCurve, SmoothTangents),
    ANIMATION_CALL(AnimationCurve, get_preWrapMode),
    ANIMATION_CALL(AnimationCurve, set_preWrapMode),
    ANIMATION_CALL(AnimationCurve, get_postWrapMode),
    ANIMATION_CALL(AnimationCurve, set_postWrapMode),
    ANIMATION_CALL(GameObject, SampleAnimation),
};
#undef ANIMATION_CALL
} // namespace

// The functions above have internal linkage, so scripts reach them through this table. It has to
// be added before a script makes its first call to one of them.
void AddAnimationBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kAnimationCalls));
}
