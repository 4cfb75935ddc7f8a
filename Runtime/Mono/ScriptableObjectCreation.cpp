/*
 * Gives a managed scriptable object that has no instance ID yet its native counterpart, after
 * logging a warning. The native object is produced and registered first, then tied to the existing
 * managed instance, and only then reset and awakened.
 */
#include "Runtime/Mono/ScriptableObjectCreation.h"

#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr int kCreatedFromCode = 4;
}

void ResetAndAwakeFromCode(Object& object)
{
    object.ResetToDefaults();
    object.ResetWithContext();
    object.OnAfterLoad(kCreatedFromCode);
}

void CreateScriptableObjectForManagedInstance(MonoObject* instance)
{
    // A non-zero ID means that a native object is already linked, and a second one must not be
    // made.
    if (!instance || ScriptingObjectGetInstanceID(instance) != 0)
        return;
    MonoClass* klass = mono_object_get_class(instance);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    const bool hasNamespace = nameSpace && *nameSpace;
    // Class Item in namespace Game is reported as "Game.Item" and then as "new Item"; without a
    // namespace the dot is dropped too.
    LogEngineMessage(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead "
                                  "of new %s.",
                                  hasNamespace ? nameSpace : "", hasNamespace ? "." : "", name ? name : "",
                                  name ? name : ""),
                     0, "Runtime/Mono/ScriptableObjectCreation", 0, kLogModeWarning, 0, 0);
    auto* behaviour = static_cast<MonoBehaviour*>(
        Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    // This must come before the reset and after-load steps, so that they run on a behaviour that
    // has its class and instance.
    behaviour->SetClassAndCreateInstance(klass, instance);
    ResetAndAwakeFromCode(*behaviour);
}
