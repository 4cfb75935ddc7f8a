#include "Runtime/ScriptBindings/EnginePendingInternalCalls.h"

#include <algorithm>
#include <cstddef>
#include <map>

// Made by corva_embed_file from the list (Runtime/ScriptBindings/CMakeLists.txt).
extern "C" const unsigned char corva_engine_pending_internal_calls[];
extern "C" const size_t corva_engine_pending_internal_calls_size;

const char kEnginePendingInternalCallsFile[] = "Managed/CorvaEngine/PendingInternalCalls.txt";

bool ReadEnginePendingInternalCalls(std::vector<PendingInternalCall>& calls, std::string& error)
{
    const std::string text(reinterpret_cast<const char*>(corva_engine_pending_internal_calls),
                           corva_engine_pending_internal_calls_size);
    return ParsePendingInternalCalls(text, kEnginePendingInternalCallsFile, calls, error);
}

std::string DescribePendingInternalCalls(const std::vector<PendingInternalCall>& pending,
                                         const std::vector<std::string>& registered)
{
    std::map<std::string, int> byOwner;
    int total = 0;
    for (const PendingInternalCall& call : pending)
    {
        if (std::find(registered.begin(), registered.end(), call.name) != registered.end())
            continue;
        ++byOwner[call.owner];
        ++total;
    }
    if (total == 0)
        return std::string();
    // Mono answers such a call with a MissingMethodException that first blames the runtime and the
    // class libraries for being out of sync; this line says what it really is.
    std::string text = "CorvaEngine.dll declares " + std::to_string(total) +
                       (total == 1 ? " internal call" : " internal calls") +
                       " that nothing registers yet (a script calling one gets a MissingMethodException):";
    const char* separator = " ";
    for (const auto& owner : byOwner)
    {
        text += separator + owner.first + " " + std::to_string(owner.second);
        separator = ", ";
    }
    return text;
}
