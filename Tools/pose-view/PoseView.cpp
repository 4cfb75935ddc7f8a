// pose-view SCENE.json --frames N --frame-time S --png DIR: samples and blends the described clips
// through the animator runtime's kernels at frame n's time n x S (for a humanoid: evaluates its
// muscle clips, retargets, applies the look-at and goals and the twist), turns the local pose into
// global transforms and draws the nodes and bones, one PNG per frame (DIR/frame-NNNNN.png). A description
// the reader refuses exits with status 1 and a message naming the file, the field and the reason;
// bad options exit with status 2.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Graphics/PngFile.h"
#include "Tools/pose-view/PoseCanvas.h"
#include "Tools/pose-view/PoseHumanoid.h"
#include "Tools/pose-view/PoseRig.h"
#include "Tools/pose-view/PoseScene.h"

namespace
{
constexpr long kMaxFrames = 100000;

// The device's start-up report (renderer, extensions) is not the tool's output; failures are
// reported by the tool itself.
int QuietConsole(int, const char*, va_list)
{
    return 0;
}

int Usage(const char* why)
{
    std::fprintf(stderr, "pose-view: %s\nusage: pose-view SCENE.json --frames N --frame-time S --png DIR\n", why);
    return 2;
}

bool ParseFrames(const char* text, long& frames)
{
    char* end = nullptr;
    frames = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && frames >= 1 && frames <= kMaxFrames;
}

bool ParseSeconds(const char* text, float& seconds)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    seconds = (float)value;
    return end != text && *end == '\0' && std::isfinite(value) && value >= 0.0 && value <= 3600.0;
}
} // namespace

int main(int argc, char** argv)
{
    const char* scenePath = nullptr;
    const char* folder = nullptr;
    long frames = 1;
    float frameTime = 1.0f / 30.0f;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--frames" && hasValue)
        {
            if (!ParseFrames(argv[++i], frames))
                return Usage("--frames takes a whole number from 1 to 100000");
        }
        else if (option == "--frame-time" && hasValue)
        {
            if (!ParseSeconds(argv[++i], frameTime))
                return Usage("--frame-time takes a finite number of seconds from 0 to 3600");
        }
        else if (option == "--png" && hasValue)
            folder = argv[++i];
        else if (option.rfind("--", 0) == 0 || scenePath)
            return Usage(("unknown or incomplete option '" + option + "'").c_str());
        else
            scenePath = argv[i];
    }
    if (!scenePath)
        return Usage("no scene file");
    if (!folder)
        return Usage("no --png folder");

    poseview::InitPoseSceneNames();
    poseview::PoseScene scene;
    std::string error;
    if (!poseview::ReadPoseScene(scenePath, scene, error))
    {
        std::fprintf(stderr, "pose-view: %s\n", error.c_str());
        return 1;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
    {
        std::fprintf(stderr, "pose-view: %s: cannot be made: %s\n", folder, made.message().c_str());
        return 1;
    }

    poseview::PoseRig rig;
    poseview::PoseHumanoid humanoid;
    if (scene.human.present ? !humanoid.Build(scene) : !rig.Build(scene))
    {
        std::fprintf(stderr, "pose-view: %s: the records could not be allocated\n", scenePath);
        return 1;
    }
    SetConsoleOutputHook(QuietConsole);
    poseview::PoseCanvas canvas;
    if (!canvas.Open(scene.width, scene.height, error))
    {
        std::fprintf(stderr, "pose-view: %s\n", error.c_str());
        return 1;
    }
    for (long frame = 0; frame < frames; ++frame)
    {
        if (scene.human.present)
            humanoid.Step((int)frame, frameTime);
        else
            rig.Step((int)frame, frameTime);
        const std::vector<uint8_t> rgba = canvas.Draw(scene, scene.human.present ? humanoid.Global() : rig.Global());
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05ld.png", frame);
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (!WritePngFile(path, rgba.data(), scene.width, scene.height, 3, error))
        {
            std::fprintf(stderr, "pose-view: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
