#pragma once
// What each value of a clip's muscle clip drives (its generic bindings) and the objects that the
// clip's object-reference curves assign, referred to by their index in pptrCurveMapping.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"

struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings{kMemAnimation};
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemAnimation};

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};
