#pragma once
// Internal calls: one table of {registered name, plain function} per managed class. Every
// table is registered with the runtime before any engine-assembly code runs; nothing is
// registered later and nothing is unregistered.

#include <cstddef>
#include <string>
#include <vector>

struct InternalCallEntry
{
    // The managed class's full name, two colons and the member's name:
    // "CorvaEngine.Physics::INTERNAL_get_gravity".
    const char* name;
    const void* function;
};

struct InternalCallTable
{
    const InternalCallEntry* entries;
    size_t count;
};

template <size_t N>
constexpr InternalCallTable MakeInternalCallTable(const InternalCallEntry (&entries)[N])
{
    return InternalCallTable{entries, N};
}

// Adds a class's table to the start-up registration; only before InitializeScripting.
void AddInternalCallTable(const InternalCallTable& table);
// Registers every table's calls with the runtime: the step InitializeScripting is handed.
void RegisterAllInternalCalls();
// Every name registered so far, in registration order.
const std::vector<std::string>& GetRegisteredInternalCallNames();
