// The runner driving a small machine registered here the way real machines register.

#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/Runner.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>

CORVA_EMBEDDED_FILE(ArcadeRunFakeTestRom);

namespace
{
// The texture must already have storage of at least width x height, because glTexSubImage2D fills
// existing storage and allocates none.
void FakeUpload(int texture, int width, int height, const uint8_t* pixels)
{
    // RGB rows are packed without padding. With GL's default alignment of 4, a row of 6 pixels (18
    // bytes) would be read as 20 and the following rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

// A static machine whose frame is a colour taken from its program ROM and the frame number, and which
// plays one sound per frame.
struct Fakebed
{
    // The state outlives dispose, so a test can look at it after the tool has returned. The next
    // SetUp clears it.
    std::vector<uint8_t> program;
    int frames = 0;
    bool skipped = false;
    // Starts at a value other than the idle word 0x00FF, so finding 0x00FF after a run shows that
    // updateControls was called.
    unsigned controls = 0xFFFF;        // the last word passed, whichever player
    unsigned playerControls[2] = {};
    int disposed = 0;
} s_Fake;

void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // Clears what an earlier run left, so the frame and dispose counts cover the latest run alone.
    s_Fake = Fakebed{};
    s_Fake.program = roms[0];
    return RunnerStaticMachine();
}

void Render(void*, int layer, int texture, int width, int height)
{
    // Fill through GL the way _Render's upload does: whole texture, RGB.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3)
    {
        // Reads the program's second byte, so the program image needs at least two bytes. With the
        // embedded ROM it is 0x42.
        pixels[i] = s_Fake.program[1];
        // Wraps after frame 255, far beyond the few frames these tests run.
        pixels[i + 1] = static_cast<uint8_t>(s_Fake.frames);
        // i / 3 is the pixel's index, and dividing by the width gives its row: with width 8, i =
        // 51 is pixel 17, in row 2. A flipped picture therefore shows in the blue channel.
        pixels[i + 2] = static_cast<uint8_t>(i / 3 / width); // the row
    }
    FakeUpload(texture, width, height, pixels.data());
}

RunnerRomSet TestRoms()
{
    // The embedded program has 5 bytes where romFiles lists 6, so the test ROM run counts on these
    // images not being held to the listed sizes.
    return {EMBEDDED_BYTES(ArcadeRunFakeTestRom), std::vector<uint8_t>(4, 0)};
}
} // namespace

// Runs during static initialisation, so the tests find Fakebed by its word without any set-up of
// their own.
ARCADE_RUN_MACHINE(Fakebed)
{
    RunnerMachine m;
    m.word = "Fakebed";
    m.description = "a machine of the runner's own tests";
    m.romFiles = {{"fake-program.bin", 6}, {"fake-tiles.bin", 4}};
    // The texture is larger than the screen in both directions, so a frame written without
    // cropping would have the wrong width and height.
    m.textureWidth = 8;
    m.textureHeight = 4;
    m.screenWidth = 6;   // frames are written at this size, the top-left of the texture
    m.screenHeight = 3;
    m.players = 2;
    // Idle bits that are set let the tests check releasing a control as well as pressing one.
    m.idleControls = 0x00FF;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { s_Fake.skipped = true; };
    m.updateControls = [](void*, int player, unsigned bits) {
        s_Fake.controls = bits;
        // The mask keeps the index inside the two-element array whatever player number arrives.
        s_Fake.playerControls[player & 1] = bits;
    };
    m.runForOneFrame = [](void*) { ++s_Fake.frames; };
    m.render = Render;
    // Unused slots hold -1. The writes to out[0] and out[1] do not look at max, so the caller must
    // offer at least two slots.
    m.getPlayedSounds = [](void*, int32_t* out, int max) {
        for (int i = 0; i < max; ++i)
            out[i] = -1;
        // The upper 16 bits hold 3 and the lower 16 the frame number: frame 2 gives 0x00030002,
        // which sounds.txt shows as 3:0x0002.
        out[0] = 3 << 16 | s_Fake.frames;
        // One frame with two sounds checks that both land on the same line of sounds.txt.
        if (s_Fake.frames == 2)
            out[1] = 10 << 16 | 0xBEEF;
    };
    m.dispose = [](void*) { ++s_Fake.disposed; };
    m.testRoms = TestRoms;
    return m;
}

namespace
{
// Returns an empty folder. Anything already under that name is deleted first, so files of an
// earlier run cannot satisfy a check, and tests need distinct names to keep their files apart.
std::string Scratch(const std::string& name)
{
    const char* root = getenv("CORVA_TEST_SCRATCH");
    std::string base = root != nullptr ? root : "/tmp";
    const std::string path = base + "/" + name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void WriteFile(const std::string& path, size_t size)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the tool opens it.
    std::ofstream(path, std::ios::binary) << std::string(size, '\x11');
}

std::string ReadText(const std::string& path)
{
    // A file that cannot be opened gives an empty string, which then fails the caller's
    // comparison.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PNG file's pixels as RGBA, with its size.
std::vector<uint8_t> ReadPng(const std::string& path, unsigned& width, unsigned& height)
{
    // Stays empty when the file cannot be read or decoded. If the header cannot be read, width and
    // height keep the caller's values.
    std::vector<uint8_t> pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return pixels;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format: a 6 x 3
    // picture takes 72 bytes as RGBA.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        pixels.clear();
    width = image.width;
    height = image.height;
    return pixels;
}

// Runs the tool's entry point inside the test process, which is why s_Fake can be examined
// afterwards. Temporary files stand in for stdout and stderr.
int RunTool(std::vector<const char*> args, std::string& out, std::string& err)
{
    // Takes the program name's place at index 0, as in a real argv. The vector is a copy, so the
    // caller's list is unchanged.
    args.insert(args.begin(), "arcade-run");
    FILE* outFile = tmpfile();
    FILE* errFile = tmpfile();
    const int code = ArcadeRunMain(static_cast<int>(args.size()), args.data(), outFile, errFile);
    for (auto [file, text] : {std::pair{outFile, &out}, std::pair{errFile, &err}})
    {
        // Writing left the position at the end, so without the rewind nothing would be read back.
        rewind(file);
        char buffer[4096];
        size_t n;
        // Lets a test reuse the same strings for several runs without matching text of the
        // previous one.
        text->clear();
        while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
            text->append(buffer, n);
        fclose(file);
    }
    return code;
}

TEST(ArcadeRun, HelpListsRegisteredMachinesWithTheirRomFiles)
{
    std::string out, err;
    EXPECT_EQ(RunTool({"--help"}, out, err), 0);
    EXPECT_NE(out.find("usage: arcade-run MACHINE [ROMDIR] --frames N --png OUTDIR"), std::string::npos);
    EXPECT_NE(out.find("Fakebed"), std::string::npos);
    EXPECT_NE(out.find("fake-program.bin"), std::string::npos);
    EXPECT_NE(out.find("6 bytes"), std::string::npos);
}

// A wrong call returns 2, unlike the 1 the other tests expect when ROM files or an input script
// cannot be used. In the last case 'a' is taken as the ROM folder, which leaves 'b' over.
TEST(ArcadeRun, BadArgumentsAreRefusedWithTheReason)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* message;
    };
    const Case cases[] = {
        {{"Nomachine"}, "unknown machine 'Nomachine'"},
        {{"Fakebed", "--frames"}, "--frames needs a value"},
        {{"Fakebed", "--frames", "0"}, "not '0'"},
        {{"Fakebed", "--frames", "12x"}, "not '12x'"},
        {{"Fakebed", "--speed", "2"}, "unknown option '--speed'"},
        {{"Fakebed", "a", "b"}, "unexpected argument 'b'"},
    };
    for (const Case& c : cases)
    {
        std::string out, err;
        EXPECT_EQ(RunTool(c.args, out, err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// Walks one file through missing, too short, too long and exact, while the program file stays
// correct, so each message can only concern fake-tiles.bin.
TEST(ArcadeRun, MissingOrShortRomFileNamesTheFileAndTheSize)
{
    const std::string folder = Scratch("roms-missing");
    WriteFile(folder + "/fake-program.bin", 6);
    std::string out, err;
    EXPECT_EQ(RunTool({"Fakebed", folder.c_str(), "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("fake-tiles.bin' is missing (4 bytes expected)"), std::string::npos) << err;

    WriteFile(folder + "/fake-tiles.bin", 3);
    EXPECT_EQ(RunTool({"Fakebed", folder.c_str(), "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("fake-tiles.bin' has 3 bytes; 4 bytes expected"), std::string::npos) << err;

    WriteFile(folder + "/fake-tiles.bin", 5);
    EXPECT_EQ(RunTool({"Fakebed", folder.c_str(), "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("has more than 4 bytes"), std::string::npos) << err;

    WriteFile(folder + "/fake-tiles.bin", 4);
    EXPECT_EQ(RunTool({"Fakebed", folder.c_str(), "--frames", "1"}, out, err), 0) << err;
    // Six bytes of 0x11 show that the program came from the folder and not from the embedded test
    // ROM.
    EXPECT_EQ(s_Fake.program, std::vector<uint8_t>(6, 0x11));
}

TEST(ArcadeRun, IncompleteRegistrationIsRefused)
{
    // A copy, so clearing one entry leaves the registered Fakebed whole for the other tests.
    RunnerMachine incomplete = *FindRunnerMachine("Fakebed");
    incomplete.getPlayedSounds = nullptr;
    RunnerOptions options;
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    EXPECT_EQ(RunMachine(incomplete, incomplete.testRoms(), options, out, err), 1);
    fclose(out);
    fclose(err);
}

TEST(ArcadeRun, TestRomRunWritesFramesAndSoundsPerFrame)
{
    // The home-made ROM assembled by z80asm at build time: ld a,0x42 / out (1),a / halt.
    ASSERT_EQ(ArcadeRunFakeTestRom_size, 5u);
    EXPECT_EQ(ArcadeRunFakeTestRom[0], 0x3E);
    EXPECT_EQ(ArcadeRunFakeTestRom[1], 0x42);
    EXPECT_EQ(ArcadeRunFakeTestRom[4], 0x76);

    const std::string folder = Scratch("run-output");
    std::string out, err;
    ASSERT_EQ(RunTool({"Fakebed", "--frames", "3", "--png", folder.c_str()}, out, err), 0) << err;
    EXPECT_TRUE(s_Fake.skipped);
    EXPECT_EQ(s_Fake.frames, 3);
    EXPECT_EQ(s_Fake.controls, 0x00FFu);
    EXPECT_EQ(s_Fake.disposed, 1);
    // Four sounds in three frames: one in each, plus the second one of frame 2.
    EXPECT_NE(out.find("Fakebed: ran 3 frames from its home-made test ROM, 4 sounds played"), std::string::npos)
        << out;
    // Slots holding -1 leave no trace in the file, and the low half is padded to four hex digits.
    EXPECT_EQ(ReadText(folder + "/sounds.txt"), "frame 1: 3:0x0001\nframe 2: 3:0x0002 10:0xBEEF\nframe 3: 3:0x0003\n");

    // Frame 2's PNG: red from the program's second byte, green the frame number, blue the row.
    FILE* file = fopen((folder + "/frame-00002.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_stdio(&image, file));
    EXPECT_EQ(image.width, 6u) << "the screen, not the whole texture";
    EXPECT_EQ(image.height, 3u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    fclose(file);
    for (int y = 0; y < 3; ++y)
    {
        // Samples the last screen column using the picture's own width of 6, not the texture's 8:
        // for row 2 the offset is (2 * 6 + 5) * 3 = 51.
        const uint8_t* texel = &pixels[(y * 6 + 5) * 3];
        EXPECT_EQ(texel[0], 0x42);
        EXPECT_EQ(texel[1], 2);
        EXPECT_EQ(texel[2], y) << "row " << y << " must come out top row first";
    }
}
TEST(ArcadeRun, MissingRomFolderAndAFolderInPlaceOfARomFileHaveTheirOwnMessages)
{
    std::string out, err;
    // Scratch creates roms-none itself, so only the last part of the path is absent.
    const std::string missing = Scratch("roms-none") + "/not-there";
    EXPECT_EQ(RunTool({"Fakebed", missing.c_str(), "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("the ROM folder '" + missing + "' does not exist"), std::string::npos) << err;

    const std::string folder = Scratch("roms-folder-file");
    WriteFile(folder + "/fake-program.bin", 6);
    // A folder bearing the ROM file's name exists but cannot be read as a file, so it must not be
    // reported as missing.
    std::filesystem::create_directories(folder + "/fake-tiles.bin");
    EXPECT_EQ(RunTool({"Fakebed", folder.c_str(), "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("fake-tiles.bin' is a folder where the ROM file fake-tiles.bin (4 bytes) should be"),
              std::string::npos)
        << err;
    EXPECT_EQ(RunTool({"Fakebed", (folder + "/fake-program.bin").c_str(), "--frames", "1"}, out, err), 1);
    EXPECT_NE(err.find("is not a folder"), std::string::npos) << err;
}

TEST(ArcadeRun, InputScriptPressesAndReleasesControlsFromItsFrame)
{
    const std::string folder = Scratch("input-good");
    const std::string script = folder + "/input.txt";
    // Six lines give four events: the comment line and the blank line yield none, and a comment
    // after an event is dropped.
    std::ofstream(script) << "# coin, then hold bit 9 for a frame\n2 bit9 pressed\n\n3 bit9 released  # again\n"
                             "3 bit0 released\n3 p2.bit31 pressed\n";
    std::vector<RunnerInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadRunnerInput(*FindRunnerMachine("Fakebed"), script, events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].bit, 9);
    EXPECT_TRUE(events[0].pressed);
    // Players count from 1 in the script and from 0 in the event, so p2 becomes 1.
    EXPECT_EQ(events[3].player, 1);
    EXPECT_EQ(events[3].bit, 31);

    std::string out, err;
    ASSERT_EQ(RunTool({"Fakebed", "--frames", "2", "--input", script.c_str()}, out, err), 0) << err;
    // 0x00FF with bit 9 (0x0200) added is 0x02FF. The run ends at frame 2, so the events of frame
    // 3 have not taken effect.
    EXPECT_EQ(s_Fake.playerControls[0], 0x02FFu) << "frame 2 ran with bit 9 pressed over the idle bits";
    EXPECT_EQ(s_Fake.playerControls[1], 0x00FFu);
    ASSERT_EQ(RunTool({"Fakebed", "--frames", "3", "--input", script.c_str()}, out, err), 0) << err;
    // The press from frame 2 is held until released: 0x02FF without 0x0200 and without 0x0001
    // leaves 0x00FE.
    EXPECT_EQ(s_Fake.playerControls[0], 0x00FEu) << "bit 9 and the idle bit 0 released";
    // Player 2 has its own word: the idle 0x00FF plus bit 31, untouched by player 1's events.
    EXPECT_EQ(s_Fake.playerControls[1], 0x800000FFu);
}

// Each reason starts with the number of the offending line, counted from 1. The limits tried lie
// just past the valid ones: bit 31 is accepted above, and Fakebed has two players.
TEST(ArcadeRun, InputScriptErrorsNameTheFileTheLineAndTheReason)
{
    const std::string folder = Scratch("input-bad");
    struct Case
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"1 bit0 pressed\n1 jump pressed\n", ":2: unknown control 'jump'"},
        {"1 bit32 pressed\n", ":1: unknown control 'bit32'"},
        {"1 p3.bit0 pressed\n", ":1: unknown control 'p3.bit0'"},
        {"5 bit0 pressed\n4 bit0 released\n", ":2: frame 4 comes after frame 5"},
        {"1 bit0 down\n", ":1: 'down' is neither pressed nor released"},
        {"one bit0 pressed\n", ":1: 'one' is not a frame number"},
        {"1 bit0\n", ":1: expected \"FRAME CONTROL pressed|released\""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own file, so the path in the message also proves which script was
        // read.
        const std::string script = folder + "/script" + std::to_string(n++) + ".txt";
        std::ofstream(script) << c.text;
        std::string out, err;
        EXPECT_EQ(RunTool({"Fakebed", "--frames", "1", "--input", script.c_str()}, out, err), 1) << c.text;
        EXPECT_NE(err.find(script + c.reason), std::string::npos) << err;
    }
    std::string out, err;
    EXPECT_EQ(RunTool({"Fakebed", "--input", (folder + "/none.txt").c_str()}, out, err), 1);
    EXPECT_NE(err.find("cannot read the input script"), std::string::npos) << err;
}

// Two RGBA layers: an opaque red one, and one that is blue on its right half and see-through on its left.
void UploadRgba(int texture, int width, int height, const std::vector<uint8_t>& pixels)
{
    // RGBA rows are a multiple of four bytes anyway, but the setting is shared GL state, so it is
    // set here and not assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

TEST(ArcadeRun, LayersAreComposedInOrderAndWrittenAloneOnlyWithTheLayersOption)
{
    // Keeps Fakebed's set-up, sizes and sounds, and replaces only what concerns layers and pixel
    // format.
    RunnerMachine layered = *FindRunnerMachine("Fakebed");
    // Has to agree with the GL_RGBA upload in render below.
    layered.bytesPerPixel = 4;
    layered.layers = 2;
    // Captures nothing, since render is a plain function pointer.
    layered.render = [](void*, int layer, int texture, int width, int height) {
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                // The buffer starts at zero, so pixels of layer 1 left of column 3 keep alpha 0.
                // Column 3 halves the 6-pixel screen, not the 8-pixel texture.
                if (layer == 0)
                    p[0] = 255, p[3] = 255;
                else if (x >= 3)
                    p[2] = 255, p[3] = 255;
            }
        UploadRgba(texture, width, height, pixels);
    };
    for (bool layers : {false, true})
    {
        // Separate folders keep the layer files of one run from being found by the other's
        // existence checks.
        const std::string folder = Scratch(layers ? "layers-on" : "layers-off");
        RunnerOptions options;
        options.frames = 1;
        options.pngFolder = folder;
        options.writeLayers = layers;
        FILE* out = tmpfile();
        FILE* err = tmpfile();
        ASSERT_EQ(RunMachine(layered, layered.testRoms(), options, out, err), 0);
        fclose(out);
        fclose(err);
        unsigned w = 0, h = 0;
        const std::vector<uint8_t> picture = ReadPng(folder + "/frame-00001.png", w, h);
        // Stops the test before the loop indexes an empty vector when the picture could not be
        // read.
        ASSERT_EQ(picture.size(), 6u * 3 * 4);
        EXPECT_EQ(w, 6u);
        for (int x = 0; x < 6; ++x)
        {
            const uint8_t* p = &picture[size_t(x) * 4];
            // Columns 0 to 2 show layer 0 through the transparent part. From column 3 the opaque
            // blue replaces the red entirely, so drawing the layers in reverse order would fail
            // here.
            EXPECT_EQ(p[0], x < 3 ? 255 : 0) << "column " << x << ": red where the top layer is see-through";
            EXPECT_EQ(p[2], x < 3 ? 0 : 255) << "column " << x;
        }
        // The expected answer is the option itself: both layer files exist with it and neither
        // without it.
        EXPECT_EQ(std::filesystem::exists(folder + "/frame-00001-layer1.png"), layers);
        EXPECT_EQ(std::filesystem::exists(folder + "/frame-00001-layer0.png"), layers);
    }
}
} // namespace
