// The machines report refused calls (a ROM image of the wrong size, an entry used before its machine
// was made) through the emulation log; in the application and its test host those lines belong in
// the engine's log, as errors, with everything else the session logs. Installed before main runs.
#include <string>

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
void LogEmulationErrorToEngine(const char* message)
{
    ErrorString(std::string(message));
}

struct EmulationLogRoute
{
    EmulationLogRoute() { SetEmulationLogSink(&LogEmulationErrorToEngine); }
};

const EmulationLogRoute s_Route;
} // namespace
