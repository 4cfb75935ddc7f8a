#pragma once
// The native side of CorvaTests.Native, the internal calls only the managed test host registers:
// native math for comparisons, engine objects and the delayed-call clock, text assets, a
// preference file, the captured log, the runner's report line, the pending list and the last
// presented frame.

#include <cstdint>
#include <vector>

#include "Runtime/ScriptBindings/PendingInternalCalls.h"

// Adds the table to the start-up registration; before the runtime starts.
void AddNativeTestCalls();
// The list PendingOwner answers from (not owned; outlives the run).
void SetNativeTestPendingList(const std::vector<PendingInternalCall>* calls);
// What ReadLastFrame answers: RGBA rows bottom first (the host keeps the last presented frame).
void SetNativeTestLastFrame(const std::vector<uint8_t>* rgba, const int* width, const int* height);
