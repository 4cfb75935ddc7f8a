#pragma once
// One clip event: the script method to call when playback passes its time, with its parameters.
// The firing state is set only while the event's method runs and is never serialized.

#include <string>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

class Animation;
class AnimationState;
namespace Corva
{
class Component;
}

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    SInt32 intParameter = 0;
    // Stored and written; firing does not look at it.
    SInt32 messageOptions = 0;
    AnimationState* stateSender = nullptr;

    // Calls the event's method on every script of the component's game object that has it.
    static void Fire(AnimationEvent& event, AnimationState& state, Animation& component);
    // The same for the component an animator clip plays on (the state is null for an Animator's
    // clips); what the clips' event firing calls once installed as its fire function.
    static void FireOnTarget(AnimationEvent& event, AnimationState* state, Object* target);
    static void FireOnComponent(AnimationEvent& event, AnimationState* state, Corva::Component& component);

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

template <>
struct SerializeTraits<AnimationEvent>
{
    static const char* GetTypeString() { return "AnimationEvent"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // time, two string lengths, the reference and three words.
    static constexpr size_t kMinimumSerializedSize = 4 + 4 + 4 + 8 + 12;
    template <class TransferFunction>
    static void Transfer(AnimationEvent& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};
