// arcade-run: drives an emulated arcade machine through its flat entry points, as a game session does,
// and writes its frames and played sounds.

#include "Tools/arcade-run/Runner.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
void LogEmulationError(const char* message)
{
    ErrorString(message);
}
} // namespace

int main(int argc, char** argv)
{
    SetEmulationLogSink(LogEmulationError);
    return ArcadeRunMain(argc, argv, stdout, stderr);
}
