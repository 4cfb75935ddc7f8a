#pragma once
// The engine assembly's pending internal calls: Managed/CorvaEngine/PendingInternalCalls.txt, built
// into the engine so that the start-up count needs no file beside the application.

#include <string>
#include <vector>

#include "Runtime/ScriptBindings/PendingInternalCalls.h"

// The name the built-in list's errors give it: the file it was built from, relative to the source.
extern const char kEnginePendingInternalCallsFile[];

// The built-in list, read as a list file is; false with the line and what was wrong with it.
bool ReadEnginePendingInternalCalls(std::vector<PendingInternalCall>& calls, std::string& error);
// One line naming how many listed calls the registered names leave unprovided, by owner in
// alphabetical order; empty when there are none.
std::string DescribePendingInternalCalls(const std::vector<PendingInternalCall>& pending,
                                         const std::vector<std::string>& registered);
