// CorvaEngine.LayerMask: layer numbers by name.
#include <mono/metadata/object.h>

#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// -1 for a name no layer has.
int LayerMask_NameToLayer(MonoString* name)
{
    // The answer goes back unchanged, so the -1 for an unknown name comes from TagManager and not
    // from a check here.
    return TagManager::LayerNameToIndex(ScriptingStringToStd(name));
}

// The cast drops the signature, so the compiler cannot check it against the managed declaration.
const InternalCallEntry kLayerMaskCalls[] = {
    {"CorvaEngine.LayerMask::NameToLayer", (const void*)&LayerMask_NameToLayer},
};
} // namespace

void AddLayerMaskBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kLayerMaskCalls));
}
