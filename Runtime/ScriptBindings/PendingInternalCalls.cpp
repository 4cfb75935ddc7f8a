#include "Runtime/ScriptBindings/PendingInternalCalls.h"

#include <algorithm>
#include <map>

std::string DescribePendingInternalCalls(const std::vector<std::string>& registered)
{
    std::map<std::string, int> byOwner;
    int total = 0;
    for (size_t i = 0; i < kPendingInternalCallCount; ++i)
    {
        if (std::find(registered.begin(), registered.end(), kPendingInternalCalls[i].name) != registered.end())
            continue;
        ++byOwner[kPendingInternalCalls[i].owner];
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
