#pragma once
// The internal calls the engine assembly declares that no registration provides yet, with the topic
// that will provide each. The table is made at configure time from
// Managed/CorvaEngine/PendingInternalCalls.txt.

#include <cstddef>
#include <string>
#include <vector>

struct PendingInternalCall
{
    const char* name;
    const char* owner;
};

extern const PendingInternalCall kPendingInternalCalls[];
extern const size_t kPendingInternalCallCount;

// One line naming how many listed calls the registered names leave unprovided, by owner in
// alphabetical order; empty when there are none.
std::string DescribePendingInternalCalls(const std::vector<std::string>& registered);
