// navigation-frames: the application itself (its options, start and frame loop) on a bundle whose
// scene has a navigation mesh and agents. After the first presented frame every navigation agent
// of the scene is sent to the destination of the command line, as a script would send it (scripts
// have no navigation calls in this system); the player loop then walks them frame by frame. With
// --obstacle, after that many presented frames every navigation obstacle of the scene is moved
// to the point given, as a script would move it.
//   navigation-frames X Y Z [--obstacle OX OY OZ FRAMES] [application options]
//   (the bundle is CORVA_BUNDLE_DIR)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <cstring>

#include "Classes/ApplicationMain.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"

namespace
{
Vector3f g_Destination;
bool g_Sent = false;
Vector3f g_ObstaclePlace;
long g_ObstacleFrame = -1;
long g_Presented = 0;

void MoveObstacles()
{
    std::vector<Object*> obstacles;
    FindAllDerivedObjects(NavMeshObstacle::ClassID, &obstacles, 0);
    if (obstacles.empty())
        std::fprintf(stderr, "navigation-frames: the scene has no navigation obstacle\n");
    for (Object* object : obstacles)
    {
        Corva::GameObject* gameObject = static_cast<NavMeshObstacle*>(object)->GetGameObject();
        if (gameObject && gameObject->GetTransform())
            gameObject->GetTransform()->SetPosition(g_ObstaclePlace);
    }
}

void SendAgentsOnce()
{
    ++g_Presented;
    if (g_Presented == g_ObstacleFrame)
        MoveObstacles();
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
        std::fprintf(stderr, "usage: navigation-frames X Y Z [--obstacle OX OY OZ FRAMES] [application options]  "
                             "(X, Y, Z: the agents' destination in metres, each a number of at most 1e6)\n");
        return 2;
    }
    int next = 4;
    if (argc > 4 && std::strcmp(argv[4], "--obstacle") == 0)
    {
        float frames = 0;
        if (argc < 9 || !Coordinate(argv[5], g_ObstaclePlace.x) || !Coordinate(argv[6], g_ObstaclePlace.y) ||
            !Coordinate(argv[7], g_ObstaclePlace.z) || !Coordinate(argv[8], frames) || frames < 1 ||
            frames != std::floor(frames))
        {
            std::fprintf(stderr, "navigation-frames: --obstacle takes a point (three numbers of at most 1e6) and a "
                                 "whole number of frames from 1\n");
            return 2;
        }
        g_ObstacleFrame = long(frames);
        next = 9;
    }
    // The destination and the obstacle's move are this program's own; the rest goes to the application.
    std::vector<char*> arguments{argv[0]};
    for (int i = next; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    ApplicationMainHooks hooks;
    hooks.programName = "navigation-frames";
    hooks.framePresented = &SendAgentsOnce;
    return RunApplicationMain(int(arguments.size()) - 1, arguments.data(), hooks);
}
