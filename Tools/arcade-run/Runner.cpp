/*
 * Turns a command line into a finished run of one machine. ArcadeRunMain parses the arguments,
 * finds the machine, gets its ROM images from a folder or its own builder, and hands them to
 * RunMachine, which checks the registration, reads the input script, opens a GL context and only
 * then sets the machine up. Each frame keeps a fixed order: controls, emulation, rendering with
 * its PNGs, sounds. The parsing and loading functions report failure through an error string,
 * which their callers print before choosing the exit code.
 */
#include "Tools/arcade-run/Runner.h"

#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Graphics/PngFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
constexpr int kMaxFrames = 1000000;
constexpr int kPlayedSoundSlots = 64;

// strtol alone would accept "12x" or no number at all: end == text catches text without digits,
// *end catches trailing characters and errno catches overflow. frames keeps its old value on
// failure.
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

// create_directories returns false for a folder that already exists, so success is judged by
// whether the folder is there afterwards.
bool MakeFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

// frame-NNNNN.png for the composed picture (layer -1), frame-NNNNN-layerL.png for one layer.
std::string FramePath(const std::string& folder, int frame, int layer)
{
    // Five digits keep the names in frame order up to 99999; frame 7, layer 1 gives
    // frame-00007-layer1.png. The folder is added outside this buffer, so its length does not
    // matter here.
    char name[64];
    if (layer >= 0)
        snprintf(name, sizeof(name), "/frame-%05d-layer%d.png", frame, layer);
    else
        snprintf(name, sizeof(name), "/frame-%05d.png", frame);
    return folder + name;
}

// The top-left width x height pixels of an RGBA read-back `rowPixels` wide.
std::vector<uint8_t> Crop(const std::vector<uint8_t>& rgba, int rowPixels, int width, int height)
{
    std::vector<uint8_t> out(size_t(width) * height * 4);
    // The two images have different row lengths: with rowPixels 512 and width 320, row 2 is read
    // from byte 4096 and written to byte 2560. width must not exceed rowPixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * width * 4], &rgba[size_t(y) * rowPixels * 4], size_t(width) * 4);
    return out;
}

// Draws an RGBA layer over the picture as the front-end draws its textures: by the layer's alpha.
void DrawOver(std::vector<uint8_t>& picture, const std::vector<uint8_t>& layer)
{
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        const unsigned a = layer[i + 3];
        // Adding 127 rounds the division to the nearest value: 200 at alpha 128 over 100 gives
        // (25600 + 12700 + 127) / 255 = 150. Alpha 0 leaves the picture as it was and 255 replaces
        // it.
        for (int c = 0; c < 3; ++c)
            picture[i + c] = uint8_t((layer[i + c] * a + picture[i + c] * (255 - a) + 127) / 255);
        picture[i + 3] = 255;
    }
}

// value is overwritten even when the answer is false, so use it only after true. The empty test is
// needed because strtol on "" leaves *end at the terminator, and "bit" with no number could
// otherwise pass as bit 0.
bool ParseWholeNumber(const std::string& text, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = strtol(text.c_str(), &end, 10);
    return errno == 0 && !text.empty() && *end == '\0' && value >= low && value <= high;
}
} // namespace

// The machine list comes from the registry, but "default 60" and "0-31" are typed into the text,
// so a change to RunnerOptions::frames or to the bit range must be repeated here.
void PrintRunnerUsage(FILE* out)
{
    fprintf(out,
            "usage: arcade-run MACHINE [ROMDIR] --frames N --png OUTDIR [--layers] [--input FILE]\n"
            "\n"
            "Runs MACHINE (by its word, e.g. Ostrak) for N frames (default 60) through its entry points, as a\n"
            "game session does. ROMDIR holds the machine's ROM files; without it the machine runs its\n"
            "home-made test ROM.\n"
            "\n"
            "OUTDIR receives frame-NNNNN.png for each frame, at the machine's screen size, with the machine's\n"
            "layers drawn in its own order as a game session draws them; --layers also writes each layer as\n"
            "frame-NNNNN-layerL.png. OUTDIR/sounds.txt holds one line per frame, \"frame N:\" followed by the\n"
            "sounds played in it as KIND:0xCOMMAND (kind 3 starts a sound, 10 stops one).\n"
            "\n"
            "--input FILE scripts the controls: one line per change, \"FRAME CONTROL pressed\" or\n"
            "\"FRAME CONTROL released\", frames from 1 in order; CONTROL is bitN (bit N of player 1's controls\n"
            "word, 0-31) or pP.bitN for player P; '#' starts a comment. A change holds from the start of its\n"
            "frame until the next change of that control. Example: \"30 bit5 pressed\" then \"40 bit5 released\".\n"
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

// Options and positionals may be mixed in any order. Reading stops at the first error or at
// --help, so help wins over mistakes that follow it but not over those before it. options may be
// partly filled when this returns false.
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
        if (argument == "--layers")
        {
            options.writeLayers = true;
            continue;
        }
        if (argument == "--frames" || argument == "--png" || argument == "--input")
        {
            if (i + 1 >= argc)
            {
                error = argument + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like: "--png --layers"
            // names a folder called --layers.
            const char* value = argv[++i];
            if (argument == "--png")
                options.pngFolder = value;
            else if (argument == "--input")
                options.inputFile = value;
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
    // Naming no machine counts as asking for help, so ArcadeRunMain prints the usage to out and
    // exits with 0.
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

// The images are appended in romFiles order, which is the order a machine's setUp indexes. On
// failure roms keeps the files read so far, so use it only after true.
bool LoadRomFolder(const RunnerMachine& machine, const std::string& folder, RunnerRomSet& roms, std::string& error)
{
    roms.clear();
    std::error_code code;
    if (!std::filesystem::exists(folder, code))
    {
        error = "the ROM folder '" + folder + "' does not exist";
        return false;
    }
    if (!std::filesystem::is_directory(folder, code))
    {
        error = "'" + folder + "' is not a folder; give the folder that holds the ROM files";
        return false;
    }
    for (const RunnerRomFile& rom : machine.romFiles)
    {
        const std::string path = folder + "/" + rom.fileName;
        // On some platforms fopen succeeds on a folder, and the message would then speak of a
        // wrong length instead of the real cause.
        if (std::filesystem::is_directory(path, code))
        {
            error = "'" + path + "' is a folder where the ROM file " + rom.fileName + " (" +
                    std::to_string(rom.size) + " bytes) should be";
            return false;
        }
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            error = "ROM file '" + path + "' is missing (" + std::to_string(rom.size) + " bytes expected)";
            return false;
        }
        std::vector<uint8_t> bytes(rom.size);
        const size_t got = fread(bytes.data(), 1, bytes.size(), file);
        // fread stops at the expected size, so one more fgetc tells an exact file from a longer
        // one: with 0x7010 bytes expected, a file of 0x7011 fills the buffer and still yields a
        // byte.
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

// Stops at the first bad line, with events holding those accepted before it. Accepted events are
// ordered by frame, which RunMachine's single pass over them needs.
bool ReadRunnerInput(const RunnerMachine& machine, const std::string& path, std::vector<RunnerInputEvent>& events,
                     std::string& error)
{
    events.clear();
    FILE* file = fopen(path.c_str(), "r");
    if (file == nullptr)
    {
        error = "cannot read the input script '" + path + "'";
        return false;
    }
    char buffer[512];
    int lineNumber = 0;
    int lastFrame = 1;
    bool ok = true;
    auto refuse = [&](const std::string& reason) {
        error = path + ":" + std::to_string(lineNumber) + ": " + reason;
        ok = false;
    };
    while (ok && fgets(buffer, sizeof(buffer), file) != nullptr)
    {
        ++lineNumber;
        std::string line = buffer;
        // Text without a newline is either the last line or a line cut short by fgets; feof tells
        // them apart. The 512 bytes hold 510 characters, the newline and the terminator, hence the
        // - 2.
        if (line.find('\n') == std::string::npos && !feof(file))
        {
            refuse("the line is longer than " + std::to_string(sizeof(buffer) - 2) + " characters");
            break;
        }
        line = line.substr(0, line.find('#'));
        std::vector<std::string> words;
        size_t at = 0;
        // When a word ends the text, end is npos: substr takes the rest, and the next search from
        // npos finds nothing and ends the loop.
        while ((at = line.find_first_not_of(" \t\r\n", at)) != std::string::npos)
        {
            const size_t end = line.find_first_of(" \t\r\n", at);
            words.push_back(line.substr(at, end - at));
            at = end;
        }
        if (words.empty())
            continue;
        if (words.size() != 3)
        {
            refuse("expected \"FRAME CONTROL pressed|released\", found " + std::to_string(words.size()) + " words");
            break;
        }
        long frame = 0;
        if (!ParseWholeNumber(words[0], 1, kMaxFrames, frame))
        {
            refuse("'" + words[0] + "' is not a frame number from 1 to " + std::to_string(kMaxFrames));
            break;
        }
        // Equal frame numbers pass, so several controls can change in one frame; they are applied
        // in file order.
        if (frame < lastFrame)
        {
            refuse("frame " + words[0] + " comes after frame " + std::to_string(lastFrame) + ": frames must be in order");
            break;
        }
        std::string control = words[1];
        long player = 1;
        // For "p2.bit5" the number is "2" and control becomes "bit5"; "p.bit5" yields an empty
        // number and is refused. Without the prefix the change goes to player 1.
        if (control.size() > 3 && control[0] == 'p' && control.find('.') != std::string::npos)
        {
            const std::string number = control.substr(1, control.find('.') - 1);
            if (!ParseWholeNumber(number, 1, machine.players, player))
            {
                refuse("unknown control '" + words[1] + "': " + machine.word + " has players 1 to " +
                       std::to_string(machine.players));
                break;
            }
            control = control.substr(control.find('.') + 1);
        }
        long bit = 0;
        // The prefix comparison must come first: it fails for a control shorter than three
        // characters, on which substr(3) would throw.
        if (control.compare(0, 3, "bit") != 0 || !ParseWholeNumber(control.substr(3), 0, 31, bit))
        {
            refuse("unknown control '" + words[1] + "': controls are bit0 to bit31, or pP.bitN");
            break;
        }
        if (words[2] != "pressed" && words[2] != "released")
        {
            refuse("'" + words[2] + "' is neither pressed nor released");
            break;
        }
        lastFrame = int(frame);
        events.push_back({int(frame), int(player) - 1, int(bit), words[2] == "pressed"});
    }
    fclose(file);
    return ok;
}

// The returns before setUp need no dispose. After a successful setUp, each way out disposes the
// machine while gl still exists, since gl is destroyed only on return. A PNG failure sets exitCode
// instead of returning, so the frame loop ends and the closing steps still run.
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
    // setUp functions index roms without checking its length (Velgard's reads roms[3]), so a short
    // set must be stopped here.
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
    std::vector<RunnerInputEvent> events;
    if (!options.inputFile.empty())
    {
        std::string error;
        if (!ReadRunnerInput(machine, options.inputFile, events, error))
        {
            fprintf(err, "arcade-run: %s\n", error.c_str());
            return 1;
        }
    }
    HeadlessGLContext gl;
    if (!gl.Valid())
    {
        fprintf(err, "arcade-run: %s\n", gl.Error().c_str());
        return 1;
    }
    const int width = machine.textureWidth;
    const int height = machine.textureHeight;
    // A screen size of 0 or beyond the texture falls back to the texture size, which keeps Crop
    // inside the read-back. On a 512-wide texture, 320 stays 320 and 600 becomes 512.
    const int screenWidth = machine.screenWidth > 0 && machine.screenWidth <= width ? machine.screenWidth : width;
    const int screenHeight =
        machine.screenHeight > 0 && machine.screenHeight <= height ? machine.screenHeight : height;
    std::vector<unsigned> textures;
    for (int layer = 0; layer < machine.layers; ++layer)
        textures.push_back(gl.CreateTexture(width, height, machine.bytesPerPixel));

    void* handle = machine.setUp(roms, width, height);
    // dispose is not called for a null handle, so a setUp that refuses must clean up after itself,
    // as the machines' SetUp functions do.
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
    std::vector<unsigned> controls(size_t(machine.players), machine.idleControls);
    size_t nextEvent = 0;
    auto write = [&](const std::string& path, const std::vector<uint8_t>& pixels, int channels) {
        std::string error;
        if (!WritePngFile(path, pixels.data(), screenWidth, screenHeight, channels, error, PngEffort::Fastest))
        {
            fprintf(err, "arcade-run: %s\n", error.c_str());
            exitCode = 1;
        }
    };
    const bool composes = machine.layers > 1 && !options.pngFolder.empty();
    std::vector<uint8_t> picture;
    for (int frame = 1; frame <= options.frames && exitCode == 0; ++frame)
    {
        // One pass is enough because the events are sorted and frame rises by 1; events past the
        // last frame are not applied. A press at 30 and a release at 40 keep the bit set for
        // frames 30 to 39.
        for (; nextEvent < events.size() && events[nextEvent].frame == frame; ++nextEvent)
        {
            const RunnerInputEvent& e = events[nextEvent];
            if (e.pressed)
                controls[size_t(e.player)] |= 1u << e.bit;
            else
                controls[size_t(e.player)] &= ~(1u << e.bit);
        }
        // Each player's word is sent every frame, changed or not, and before the frame runs, so a
        // change counts in its own frame.
        for (int player = 0; player < machine.players; ++player)
            machine.updateControls(handle, player, controls[size_t(player)]);
        machine.runForOneFrame(handle);
        // The picture as a game session shows it: the layers drawn in order over black.
        if (composes)
        {
            picture.assign(size_t(screenWidth) * screenHeight * 4, 0);
            for (size_t i = 3; i < picture.size(); i += 4)
                picture[i] = 255;
        }
        for (int layer = 0; layer < machine.layers; ++layer)
        {
            machine.render(handle, layer, static_cast<int>(textures[layer]), width, height);
            if (options.pngFolder.empty())
                continue;
            std::vector<uint8_t> pixels =
                Crop(gl.ReadTextureRGBA(textures[layer], width, height), width, screenWidth, screenHeight);
            if (machine.layers == 1)
            {
                write(FramePath(options.pngFolder, frame, -1), pixels, machine.bytesPerPixel);
                continue;
            }
            // A three-byte texture carries no alpha of its own; 255 makes the layer cover
            // everything beneath it in DrawOver.
            if (machine.bytesPerPixel == 3)
                for (size_t i = 3; i < pixels.size(); i += 4)
                    pixels[i] = 255;
            DrawOver(picture, pixels);
            if (options.writeLayers)
                write(FramePath(options.pngFolder, frame, layer), pixels, machine.bytesPerPixel);
        }
        if (composes)
            write(FramePath(options.pngFolder, frame, -1), picture, 3);
        int32_t played[kPlayedSoundSlots];
        // The loop below takes -1 as the end of the list, so the first slot that getPlayedSounds
        // leaves untouched ends it. With all 64 filled, the index test does.
        for (int32_t& slot : played)
            slot = -1;
        machine.getPlayedSounds(handle, played, kPlayedSoundSlots);
        if (sounds != nullptr)
            fprintf(sounds, "frame %d:", frame);
        for (int i = 0; i < kPlayedSoundSlots && played[i] != -1; ++i)
        {
            ++soundCount;
            // The kind is in the upper 16 bits and the command in the lower: 0x00030012 prints as
            // 3:0x0012. Casting to unsigned first keeps the shift from spreading a sign bit.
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

// Returns 2 when the command line cannot be carried out (bad arguments, unknown machine, no test
// ROM), 1 when loading ROMs or the run fails, and 0 for success or help.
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
