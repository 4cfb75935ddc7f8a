#include "Tools/arcade-run/Runner.h"

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Tools/arcade-run/PngFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
constexpr int kMaxFrames = 1000000;
constexpr int kPlayedSoundSlots = 64;

bool ParseFrameCount(const char* text, int& frames)
{
    char* end = nullptr;
    errno = 0;
    const long value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > kMaxFrames)
        return false;
    frames = static_cast<int>(value);
    return true;
}

bool MakeFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

std::string FramePath(const std::string& folder, int frame, int layer, int layers)
{
    char name[64];
    if (layers > 1)
        snprintf(name, sizeof(name), "/frame-%05d-layer%d.png", frame, layer);
    else
        snprintf(name, sizeof(name), "/frame-%05d.png", frame);
    return folder + name;
}
} // namespace

void PrintRunnerUsage(FILE* out)
{
    fprintf(out,
            "usage: arcade-run MACHINE [ROMDIR] --frames N --png OUTDIR\n"
            "\n"
            "Runs MACHINE (by its word, e.g. Ostrak) for N frames (default 60) through its entry points, as a\n"
            "game session does, and writes each frame as a PNG file and the sounds played in each frame into\n"
            "OUTDIR/sounds.txt. ROMDIR holds the machine's ROM files; without it the machine runs its\n"
            "home-made test ROM.\n"
            "\n"
            "machines:\n");
    const std::vector<RunnerMachine>& machines = RegisteredRunnerMachines();
    if (machines.empty())
        fprintf(out, "  (none are built into this runner yet)\n");
    for (const RunnerMachine& machine : machines)
    {
        fprintf(out, "  %-10s %s\n", machine.word.c_str(), machine.description.c_str());
        for (const RunnerRomFile& rom : machine.romFiles)
            fprintf(out, "             %-24s %u bytes\n", rom.fileName.c_str(), rom.size);
    }
}

bool ParseRunnerArguments(int argc, const char* const* argv, RunnerOptions& options, bool& wantsHelp,
                          std::string& error)
{
    wantsHelp = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h")
        {
            wantsHelp = true;
            return true;
        }
        if (argument == "--frames" || argument == "--png")
        {
            if (i + 1 >= argc)
            {
                error = argument + " needs a value";
                return false;
            }
            const char* value = argv[++i];
            if (argument == "--png")
                options.pngFolder = value;
            else if (!ParseFrameCount(value, options.frames))
            {
                error = std::string("--frames wants a whole number from 1 to ") + std::to_string(kMaxFrames) +
                        ", not '" + value + "'";
                return false;
            }
            continue;
        }
        if (argument.size() > 1 && argument[0] == '-')
        {
            error = "unknown option '" + argument + "'";
            return false;
        }
        positional.push_back(argument);
    }
    if (positional.empty())
    {
        wantsHelp = true;
        return true;
    }
    if (positional.size() > 2)
    {
        error = "unexpected argument '" + positional[2] + "'";
        return false;
    }
    options.machine = positional[0];
    options.romFolder = positional.size() > 1 ? positional[1] : "";
    return true;
}

bool LoadRomFolder(const RunnerMachine& machine, const std::string& folder, RunnerRomSet& roms, std::string& error)
{
    roms.clear();
    for (const RunnerRomFile& rom : machine.romFiles)
    {
        const std::string path = folder + "/" + rom.fileName;
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            error = "ROM file '" + path + "' is missing (" + std::to_string(rom.size) + " bytes expected)";
            return false;
        }
        std::vector<uint8_t> bytes(rom.size);
        const size_t got = fread(bytes.data(), 1, bytes.size(), file);
        const bool longer = fgetc(file) != EOF;
        fclose(file);
        if (got != rom.size || longer)
        {
            error = "ROM file '" + path + "' has " + (longer ? "more than " + std::to_string(rom.size) : std::to_string(got)) +
                    " bytes; " + std::to_string(rom.size) + " bytes expected";
            return false;
        }
        roms.push_back(std::move(bytes));
    }
    return true;
}

int RunMachine(const RunnerMachine& machine, const RunnerRomSet& roms, const RunnerOptions& options, FILE* out,
               FILE* err)
{
    const char* word = machine.word.c_str();
    if (machine.setUp == nullptr || machine.updateControls == nullptr || machine.runForOneFrame == nullptr ||
        machine.render == nullptr || machine.getPlayedSounds == nullptr || machine.dispose == nullptr ||
        machine.layers < 1 || (machine.bytesPerPixel != 3 && machine.bytesPerPixel != 4) ||
        machine.textureWidth < 1 || machine.textureHeight < 1)
    {
        fprintf(err, "arcade-run: %s: its registration lacks an entry point or has a bad texture description\n",
                word);
        return 1;
    }
    if (roms.size() != machine.romFiles.size())
    {
        fprintf(err, "arcade-run: %s: %zu ROM images given, %zu expected\n", word, roms.size(),
                machine.romFiles.size());
        return 1;
    }
    if (!options.pngFolder.empty() && !MakeFolder(options.pngFolder))
    {
        fprintf(err, "arcade-run: cannot create the output folder '%s'\n", options.pngFolder.c_str());
        return 1;
    }
    HeadlessGLContext gl;
    if (!gl.Valid())
    {
        fprintf(err, "arcade-run: %s\n", gl.Error().c_str());
        return 1;
    }
    const int width = machine.textureWidth;
    const int height = machine.textureHeight;
    std::vector<unsigned> textures;
    for (int layer = 0; layer < machine.layers; ++layer)
        textures.push_back(gl.CreateTexture(width, height, machine.bytesPerPixel));

    void* handle = machine.setUp(roms, width, height);
    if (handle == nullptr)
    {
        fprintf(err, "arcade-run: %s: set-up failed (_Initialize or a ROM loader refused)\n", word);
        return 1;
    }
    if (machine.skipStartup != nullptr)
        machine.skipStartup(handle);

    FILE* sounds = nullptr;
    if (!options.pngFolder.empty())
    {
        const std::string path = options.pngFolder + "/sounds.txt";
        sounds = fopen(path.c_str(), "w");
        if (sounds == nullptr)
        {
            fprintf(err, "arcade-run: cannot create '%s'\n", path.c_str());
            machine.dispose(handle);
            return 1;
        }
    }
    int exitCode = 0;
    int soundCount = 0;
    for (int frame = 1; frame <= options.frames && exitCode == 0; ++frame)
    {
        for (int player = 0; player < machine.players; ++player)
            machine.updateControls(handle, player, machine.idleControls);
        machine.runForOneFrame(handle);
        for (int layer = 0; layer < machine.layers; ++layer)
        {
            machine.render(handle, layer, static_cast<int>(textures[layer]), width, height);
            if (options.pngFolder.empty())
                continue;
            const std::vector<uint8_t> pixels = gl.ReadTextureRGBA(textures[layer], width, height);
            std::string error;
            if (!WritePngFile(FramePath(options.pngFolder, frame, layer, machine.layers), pixels.data(), width,
                              height, machine.bytesPerPixel, error))
            {
                fprintf(err, "arcade-run: %s\n", error.c_str());
                exitCode = 1;
            }
        }
        int32_t played[kPlayedSoundSlots];
        for (int32_t& slot : played)
            slot = -1;
        machine.getPlayedSounds(handle, played, kPlayedSoundSlots);
        if (sounds != nullptr)
            fprintf(sounds, "frame %d:", frame);
        for (int i = 0; i < kPlayedSoundSlots && played[i] != -1; ++i)
        {
            ++soundCount;
            if (sounds != nullptr)
                fprintf(sounds, " %d:0x%04X", static_cast<int>(static_cast<uint32_t>(played[i]) >> 16),
                        static_cast<unsigned>(played[i]) & 0xFFFFu);
        }
        if (sounds != nullptr)
            fprintf(sounds, "\n");
    }
    if (sounds != nullptr && fclose(sounds) != 0)
    {
        fprintf(err, "arcade-run: cannot finish writing the sound list\n");
        exitCode = 1;
    }
    machine.dispose(handle);
    if (exitCode == 0)
    {
        fprintf(out, "%s: ran %d frames from %s, %d sounds played", word, options.frames,
                options.romFolder.empty() ? "its home-made test ROM" : options.romFolder.c_str(), soundCount);
        if (!options.pngFolder.empty())
            fprintf(out, "; frames and sounds.txt written to %s", options.pngFolder.c_str());
        fprintf(out, "\n");
    }
    return exitCode;
}

int ArcadeRunMain(int argc, const char* const* argv, FILE* out, FILE* err)
{
    RunnerOptions options;
    bool wantsHelp = false;
    std::string error;
    if (!ParseRunnerArguments(argc, argv, options, wantsHelp, error))
    {
        fprintf(err, "arcade-run: %s\n\n", error.c_str());
        PrintRunnerUsage(err);
        return 2;
    }
    if (wantsHelp)
    {
        PrintRunnerUsage(out);
        return 0;
    }
    const RunnerMachine* machine = FindRunnerMachine(options.machine);
    if (machine == nullptr)
    {
        fprintf(err, "arcade-run: unknown machine '%s'\n\n", options.machine.c_str());
        PrintRunnerUsage(err);
        return 2;
    }
    RunnerRomSet roms;
    if (options.romFolder.empty())
    {
        if (machine->testRoms == nullptr)
        {
            fprintf(err, "arcade-run: %s has no home-made test ROM; give a ROM folder\n", machine->word.c_str());
            return 2;
        }
        roms = machine->testRoms();
    }
    else if (!LoadRomFolder(*machine, options.romFolder, roms, error))
    {
        fprintf(err, "arcade-run: %s: %s\n", machine->word.c_str(), error.c_str());
        return 1;
    }
    return RunMachine(*machine, roms, options, out, err);
}
