// Scripted-input files of any text: the whole-file check that runs before an application run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptedInputEvent> events;
    std::string error;
    if (ParseScriptedInput(text, "fuzz.input", events, error))
    {
        // An accepted script keeps its frames in order and its numbers finite, as the feeder relies on.
        for (size_t i = 1; i < events.size(); ++i)
            if (events[i].frame < events[i - 1].frame)
                __builtin_trap();
        for (const ScriptedInputEvent& event : events)
            if (!(event.x == event.x) || !(event.y == event.y) || !(event.z == event.z))
                __builtin_trap();
    }
    else if (error.compare(0, 11, "fuzz.input:") != 0)
        __builtin_trap();
    return 0;
}
