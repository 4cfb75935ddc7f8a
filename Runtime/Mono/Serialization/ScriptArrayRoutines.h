#pragma once
// The array routines of the four transfers and their element routines by value kind.

#include "Runtime/Mono/Serialization/ScriptFieldRoutines.h"

void FillScriptArrayRoutines(ScriptFieldTransferKind kind, ScriptFieldRoutineSet& routines);
