#pragma once
// The routines the command builder installs, one set per transfer kind, and the walk that runs a
// command range over an instance.

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

struct ScriptFieldRoutineSet
{
    // Single fields by value kind (kScriptValueNested: the nested-class routine); null where the
    // transfer has nothing to do for that kind.
    ScriptFieldRoutine field[kScriptValueKindCount];
    // Array and list elements by value kind, called by the array routine.
    ScriptFieldRoutine element[kScriptValueKindCount];
    ScriptFieldRoutine array;
    ScriptFieldRoutine callback;
};

const ScriptFieldRoutineSet& GetScriptFieldRoutines(ScriptFieldTransferKind kind);

// Runs [first, end) in order; a nested routine takes its sub-commands off the cursor itself.
void RunScriptFieldCommands(const ScriptFieldCommand* first, const ScriptFieldCommand* end, void* transfer,
                            const ScriptFieldInstance& instance);
void RunScriptFieldCommands(ScriptFieldCommandCursor range, void* transfer, const ScriptFieldInstance& instance,
                            ScriptArrayRef* arrayRef = nullptr);

// The instance a nested class or struct field's commands run over: a struct in place, a class
// instance read from the field (made and stored when null), or without a base a throwaway object.
ScriptFieldInstance GetNestedScriptInstance(const ScriptFieldCommand& command, const ScriptFieldContext& context);
