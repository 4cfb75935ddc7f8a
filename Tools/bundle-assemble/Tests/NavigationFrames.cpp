// navigation-frames: the application itself (its options, start and frame loop) on a bundle whose
// scene has a navigation mesh and agents. After the first presented frame every navigation agent
// of the scene is sent to the destination of the command line, as a script would send it (scripts
// have no navigation calls in this system); the player loop then walks them frame by frame.
//   navigation-frames X Y Z [application options]   (the bundle is CORVA_BUNDLE_DIR)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Classes/ApplicationMain.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/NavMeshAgent.h"

namespace
{
Vector3f g_Destination;
bool g_Sent = false;

void SendAgentsOnce()
{
    if (g_Sent)
        return;
    g_Sent = true;
    std::vector<Object*> agents;
    FindAllDerivedObjects(NavMeshAgent::ClassID, &agents, 0);
    if (agents.empty())
        std::fprintf(stderr, "navigation-frames: the scene has no navigation agent\n");
    for (Object* object : agents)
        if (!static_cast<NavMeshAgent*>(object)->SetDestination(g_Destination))
            std::fprintf(stderr, "navigation-frames: the agent '%s' took no destination\n", object->GetName());
}

bool Coordinate(const char* text, float& out)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || std::fabs(value) > 1e6)
        return false;
    out = float(value);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || !Coordinate(argv[1], g_Destination.x) || !Coordinate(argv[2], g_Destination.y) ||
        !Coordinate(argv[3], g_Destination.z))
    {
        std::fprintf(stderr, "usage: navigation-frames X Y Z [application options]  (X, Y, Z: the agents' "
                             "destination in metres, each a number of at most 1e6)\n");
        return 2;
    }
    // The destination is this program's own; everything after it goes to the application.
    std::vector<char*> arguments{argv[0]};
    for (int i = 4; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ApplicationMainHooks hooks;
    hooks.programName = "navigation-frames";
    hooks.framePresented = &SendAgentsOnce;
    return RunApplicationMain(int(arguments.size()) - 1, arguments.data(), hooks);
}
