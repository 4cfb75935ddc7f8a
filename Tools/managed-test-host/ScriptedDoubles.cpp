#include "Tools/managed-test-host/ScriptedDoubles.h"

#include <algorithm>
#include <mutex>

#include <mono/metadata/loader.h>

#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
// Built on first use, so a static initialiser in another source file can add a table.
std::vector<InternalCallTable>& Tables()
{
    static std::vector<InternalCallTable> tables;
    return tables;
}

std::mutex g_CallsLock;
std::string g_Calls;
} // namespace

void AddScriptedDoubleTable(const InternalCallTable& table)
{
    Tables().push_back(table);
}

std::vector<InternalCallEntry> SelectScriptedDoubles(const std::vector<InternalCallTable>& tables,
                                                     const std::vector<std::string>& registered)
{
    std::vector<InternalCallEntry> selected;
    for (const InternalCallTable& table : tables)
        for (size_t i = 0; i < table.count; ++i)
            if (std::find(registered.begin(), registered.end(), table.entries[i].name) == registered.end())
                selected.push_back(table.entries[i]);
    return selected;
}

std::vector<std::string> InstallScriptedDoubles()
{
    // The test variant's own entries for pending calls are no registration by their owner: a
    // double takes their place.
    const std::vector<std::string> testCalls = MonoTesting::HostTestCallNames();
    // With A and B registered and B a test call, only A stays here, so B's double is installed and
    // A's is not.
    std::vector<std::string> registered;
    for (const std::string& name : GetRegisteredInternalCallNames())
        if (std::find(testCalls.begin(), testCalls.end(), name) == testCalls.end())
            registered.push_back(name);
    std::vector<std::string> installed;
    for (const InternalCallEntry& entry : SelectScriptedDoubles(Tables(), registered))
    {
        mono_add_internal_call(entry.name, entry.function);
        installed.push_back(entry.name);
    }
    return installed;
}

void RecordScriptedDoubleCall(const std::string& line)
{
    std::lock_guard<std::mutex> hold(g_CallsLock);
    g_Calls += line;
    g_Calls += '\n';
}

std::string TakeScriptedDoubleCalls()
{
    std::lock_guard<std::mutex> hold(g_CallsLock);
    std::string calls;
    // Reading and emptying under one lock means no line recorded meanwhile is lost.
    calls.swap(g_Calls);
    return calls;
}
