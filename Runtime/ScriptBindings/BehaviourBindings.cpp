// CorvaEngine.Behaviour: the enabled flag.
#include <mono/metadata/object.h>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// The flag crosses to managed code as one byte, exactly 1 or 0.
unsigned char Behaviour_get_enabled(MonoObject* self)
{
    Behaviour* behaviour = ScriptingObjectToObjectOrRaise<Behaviour>(self);
    return behaviour->GetEnabled() ? 1 : 0;
}

void Behaviour_set_enabled(MonoObject* self, unsigned char value)
{
    Behaviour* behaviour = ScriptingObjectToObjectOrRaise<Behaviour>(self);
    // Any nonzero byte enables, so 2 acts like 1.
    behaviour->SetEnabled(value != 0);
}

// The cast to const void* hides each function's signature from the compiler, so a changed
// parameter or return type here must be matched by hand in the managed declaration of that name.
const InternalCallEntry kBehaviourCalls[] = {
    {"CorvaEngine.Behaviour::get_enabled", (const void*)&Behaviour_get_enabled},
    {"CorvaEngine.Behaviour::set_enabled", (const void*)&Behaviour_set_enabled},
};
} // namespace

void AddBehaviourBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kBehaviourCalls));
}
