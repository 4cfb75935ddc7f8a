// Doubles of the legacy animation calls the animation module will register: an animation
// component whose states are the clips added to it, in order, a curve's keys read from its native
// curve, and calls that record what they were given (one line each, read by CorvaTests.Native.TakeScriptedDoubleCalls) so that the managed
// overloads' defaults and the state enumerator are tested before the module lands.
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
std::string Number(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

std::string Text(MonoString* text)
{
    return text ? ScriptingStringToStd(text) : std::string("null");
}

// A state of a fake component: a name and the clip it plays (weakly held, as the component's
// states do not keep managed clips alive).
struct FakeState
{
    std::string name;
    unsigned clip = 0;
};

// A fake component, found again through a weak handle on its managed object (which the collector
// may move).
struct FakeAnimation
{
    unsigned self = 0;
    std::vector<std::unique_ptr<FakeState>> states;
};

// Only the main thread calls these; the states live as long as the process so that a managed
// state outliving its animation still points at something.
std::vector<std::unique_ptr<FakeAnimation>>& Animations()
{
    static std::vector<std::unique_ptr<FakeAnimation>> animations;
    return animations;
}

FakeAnimation& AnimationOf(MonoObject* self)
{
    for (const auto& animation : Animations())
        if (mono_gchandle_get_target(animation->self) == self)
            return *animation;
    Animations().push_back(std::make_unique<FakeAnimation>());
    Animations().back()->self = mono_gchandle_new_weakref(self, false);
    return *Animations().back();
}

void*& FirstPointerField(MonoObject* object)
{
    void* iterator = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    MonoClassField* first = nullptr;
    // The pointer of an AnimationState is its base's field.
    while (klass && !(first = mono_class_get_fields(klass, &iterator)))
    {
        klass = mono_class_get_parent(klass);
        iterator = nullptr;
    }
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + mono_field_get_offset(first));
}

MonoObject* ManagedState(MonoObject* animation, FakeState* state)
{
    if (!state)
        return nullptr;
    MonoClass* klass = mono_class_from_name(mono_class_get_image(mono_object_get_class(animation)), "CorvaEngine",
                                            "AnimationState");
    MonoObject* managed = ScriptingObjectNew(klass);
    FirstPointerField(managed) = state;
    return managed;
}

FakeState* FindState(FakeAnimation& animation, const std::string& name)
{
    for (const auto& state : animation.states)
        if (state->name == name)
            return state.get();
    return nullptr;
}

MonoBoolean PlayDefaultAnimation(MonoObject*, int mode)
{
    RecordScriptedDoubleCall("PlayDefaultAnimation " + std::to_string(mode));
    return 1;
}

MonoBoolean Play(MonoObject*, MonoString* name, int mode)
{
    RecordScriptedDoubleCall("Play " + Text(name) + " " + std::to_string(mode));
    return 1;
}

void CrossFade(MonoObject*, MonoString* name, float fadeLength, int mode)
{
    RecordScriptedDoubleCall("CrossFade " + Text(name) + " " + Number(fadeLength) + " " + std::to_string(mode));
}

void Blend(MonoObject*, MonoString* name, float targetWeight, float fadeLength)
{
    RecordScriptedDoubleCall("Blend " + Text(name) + " " + Number(targetWeight) + " " + Number(fadeLength));
}

MonoObject* CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode)
{
    RecordScriptedDoubleCall("CrossFadeQueued " + Text(name) + " " + Number(fadeLength) + " " + std::to_string(queue) +
                             " " + std::to_string(mode));
    return ManagedState(self, FindState(AnimationOf(self), Text(name)));
}

MonoObject* PlayQueued(MonoObject* self, MonoString* name, int queue, int mode)
{
    RecordScriptedDoubleCall("PlayQueued " + Text(name) + " " + std::to_string(queue) + " " + std::to_string(mode));
    return ManagedState(self, FindState(AnimationOf(self), Text(name)));
}

void AddClip(MonoObject* self, MonoObject* clip, MonoString* name, int firstFrame, int lastFrame,
             MonoBoolean addLoopFrame)
{
    RecordScriptedDoubleCall("AddClip " + Text(name) + " " + std::to_string(firstFrame) + " " +
                             std::to_string(lastFrame) + (addLoopFrame ? " true" : " false"));
    auto state = std::make_unique<FakeState>();
    state->name = Text(name);
    state->clip = clip ? mono_gchandle_new_weakref(clip, false) : 0;
    AnimationOf(self).states.push_back(std::move(state));
}

void RemoveClip2(MonoObject*, MonoString* name)
{
    RecordScriptedDoubleCall("RemoveClip2 " + Text(name));
}

MonoObject* GetState(MonoObject* self, MonoString* name)
{
    RecordScriptedDoubleCall("GetState " + Text(name));
    return ManagedState(self, FindState(AnimationOf(self), Text(name)));
}

int GetStateCount(MonoObject* self)
{
    return int(AnimationOf(self).states.size());
}

MonoObject* GetStateAtIndex(MonoObject* self, int index)
{
    FakeAnimation& animation = AnimationOf(self);
    if (index < 0 || size_t(index) >= animation.states.size())
        RaiseCorvaException("Animation State out of bounds!");
    return ManagedState(self, animation.states[size_t(index)].get());
}

void Stop(MonoObject*)
{
    RecordScriptedDoubleCall("INTERNAL_CALL_Stop");
}

void StopByName(MonoObject*, MonoString* name)
{
    RecordScriptedDoubleCall("Internal_StopByName " + Text(name));
}

void Rewind(MonoObject*)
{
    RecordScriptedDoubleCall("INTERNAL_CALL_Rewind");
}

void RewindByName(MonoObject*, MonoString* name)
{
    RecordScriptedDoubleCall("Internal_RewindByName " + Text(name));
}

void Sample(MonoObject*)
{
    RecordScriptedDoubleCall("INTERNAL_CALL_Sample");
}

void SyncLayer(MonoObject*, int layer)
{
    RecordScriptedDoubleCall("INTERNAL_CALL_SyncLayer " + std::to_string(layer));
}

MonoString* StateName(MonoObject* self)
{
    auto* state = static_cast<FakeState*>(FirstPointerField(self));
    return CreateScriptingStringFromStd(state->name);
}

MonoObject* StateClip(MonoObject* self)
{
    auto* state = static_cast<FakeState*>(FirstPointerField(self));
    return state->clip ? mono_gchandle_get_target(state->clip) : nullptr;
}

// The keys of the native curve the curve's "Init" made (the test table's, until the animation
// module registers its own).
MonoArray* CurveKeys(MonoObject* self)
{
    const auto* curve = static_cast<const AnimationCurve*>(FirstPointerField(self));
    MonoClass* keyframe =
        mono_class_from_name(mono_class_get_image(mono_object_get_class(self)), "CorvaEngine", "Keyframe");
    const int count = curve ? curve->GetKeyCount() : 0;
    MonoArray* keys = ScriptingArrayNew(keyframe, count);
    for (int i = 0; i < count; ++i)
        ScriptingArrayElements<Keyframe>(keys)[i] = curve->GetKey(i);
    return keys;
}

// A script's clip: nothing native behind it here.
void CreateAnimationClip(MonoObject*)
{
}

// Called from the collector's finaliser thread; the recorder takes its lock.
void DestroyAnimationEvent(MonoObject* self)
{
    RecordScriptedDoubleCall("AnimationEvent::Destroy " +
                             std::to_string(reinterpret_cast<uintptr_t>(FirstPointerField(self))));
}

const InternalCallEntry kAnimationDoubles[] = {
    {"CorvaEngine.Animation::PlayDefaultAnimation", (const void*)&PlayDefaultAnimation},
    {"CorvaEngine.Animation::Play", (const void*)&Play},
    {"CorvaEngine.Animation::CrossFade", (const void*)&CrossFade},
    {"CorvaEngine.Animation::Blend", (const void*)&Blend},
    {"CorvaEngine.Animation::CrossFadeQueued", (const void*)&CrossFadeQueued},
    {"CorvaEngine.Animation::PlayQueued", (const void*)&PlayQueued},
    {"CorvaEngine.Animation::AddClip", (const void*)&AddClip},
    {"CorvaEngine.Animation::RemoveClip2", (const void*)&RemoveClip2},
    {"CorvaEngine.Animation::GetState", (const void*)&GetState},
    {"CorvaEngine.Animation::GetStateCount", (const void*)&GetStateCount},
    {"CorvaEngine.Animation::GetStateAtIndex", (const void*)&GetStateAtIndex},
    {"CorvaEngine.Animation::INTERNAL_CALL_Stop", (const void*)&Stop},
    {"CorvaEngine.Animation::Internal_StopByName", (const void*)&StopByName},
    {"CorvaEngine.Animation::INTERNAL_CALL_Rewind", (const void*)&Rewind},
    {"CorvaEngine.Animation::Internal_RewindByName", (const void*)&RewindByName},
    {"CorvaEngine.Animation::INTERNAL_CALL_Sample", (const void*)&Sample},
    {"CorvaEngine.Animation::INTERNAL_CALL_SyncLayer", (const void*)&SyncLayer},
    {"CorvaEngine.AnimationState::get_name", (const void*)&StateName},
    {"CorvaEngine.AnimationState::get_clip", (const void*)&StateClip},
    {"CorvaEngine.AnimationClip::Internal_CreateAnimationClip", (const void*)&CreateAnimationClip},
    {"CorvaEngine.AnimationEvent::Destroy", (const void*)&DestroyAnimationEvent},
    {"CorvaEngine.AnimationCurve::GetKeys", (const void*)&CurveKeys},
};

struct AddAnimationDoubles
{
    AddAnimationDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kAnimationDoubles)); }
} g_AddAnimationDoubles;
} // namespace
