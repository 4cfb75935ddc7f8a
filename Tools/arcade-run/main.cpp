// arcade-run: drives an emulated arcade machine through its flat entry points, as a game session does,
// and writes its frames and played sounds.

#include "Tools/arcade-run/Runner.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"

#include <cstdio>

namespace
{
// Each emulation line already names the entry point or chip that wrote it; print it as it is, so that
// the place shown is that one and not this hook.
void LogEmulationError(const char* message)
{
    fprintf(stderr, "%s\n", message);
}
} // namespace

int main(int argc, char** argv)
{
    SetEmulationLogSink(LogEmulationError);
    return ArcadeRunMain(argc, argv, stdout, stderr);
}
