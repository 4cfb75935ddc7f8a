// CorvaEngine.AnimationInfo: the clip object behind an instance ID.
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Meant for animation clip IDs; the class is not checked.
MonoObject* AnimationInfo_ClipInstanceToScriptingObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindInstanceID(instanceID);
    return ScriptingWrapperFor(object ? object : LoadObjectByInstanceID(instanceID));
}

const InternalCallEntry kAnimationInfoCalls[] = {
    {"CorvaEngine.AnimationInfo::ClipInstanceToScriptingObject", (const void*)&AnimationInfo_ClipInstanceToScriptingObject},
};
} // namespace

void AddAnimationInfoBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kAnimationInfoCalls));
}
