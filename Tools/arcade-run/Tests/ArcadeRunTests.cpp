// The runner driving a small machine registered here the way real machines register.

#include "Tools/arcade-run/EmbeddedFile.h"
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
void FakeUpload(int texture, int width, int height, const uint8_t* pixels)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

// A static machine whose frame is a colour taken from its program ROM and the frame number, and which
// plays one sound per frame.
struct Fakebed
{
    std::vector<uint8_t> program;
    int frames = 0;
    bool skipped = false;
    unsigned controls = 0xFFFF;
    int disposed = 0;
} s_Fake;

void* SetUp(const RunnerRomSet& roms, int width, int height)
{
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
        pixels[i] = s_Fake.program[1];
        pixels[i + 1] = static_cast<uint8_t>(s_Fake.frames);
        pixels[i + 2] = static_cast<uint8_t>(i / 3 / width); // the row
    }
    FakeUpload(texture, width, height, pixels.data());
}

RunnerRomSet TestRoms()
{
    return {EMBEDDED_BYTES(ArcadeRunFakeTestRom), std::vector<uint8_t>(4, 0)};
}
} // namespace

ARCADE_RUN_MACHINE(Fakebed)
{
    RunnerMachine m;
    m.word = "Fakebed";
    m.description = "a machine of the runner's own tests";
    m.romFiles = {{"fake-program.bin", 6}, {"fake-tiles.bin", 4}};
    m.textureWidth = 8;
    m.textureHeight = 4;
    m.players = 2;
    m.idleControls = 0x00FF;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { s_Fake.skipped = true; };
    m.updateControls = [](void*, int player, unsigned bits) { s_Fake.controls = bits; };
    m.runForOneFrame = [](void*) { ++s_Fake.frames; };
    m.render = Render;
    m.getPlayedSounds = [](void*, int32_t* out, int max) {
        for (int i = 0; i < max; ++i)
            out[i] = -1;
        out[0] = 3 << 16 | s_Fake.frames;
        if (s_Fake.frames == 2)
            out[1] = 10 << 16 | 0xBEEF;
    };
    m.dispose = [](void*) { ++s_Fake.disposed; };
    m.testRoms = TestRoms;
    return m;
}

namespace
{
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
    std::ofstream(path, std::ios::binary) << std::string(size, '\x11');
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunTool(std::vector<const char*> args, std::string& out, std::string& err)
{
    args.insert(args.begin(), "arcade-run");
    FILE* outFile = tmpfile();
    FILE* errFile = tmpfile();
    const int code = ArcadeRunMain(static_cast<int>(args.size()), args.data(), outFile, errFile);
    for (auto [file, text] : {std::pair{outFile, &out}, std::pair{errFile, &err}})
    {
        rewind(file);
        char buffer[4096];
        size_t n;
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
    EXPECT_EQ(s_Fake.program, std::vector<uint8_t>(6, 0x11));
}

TEST(ArcadeRun, IncompleteRegistrationIsRefused)
{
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
    EXPECT_NE(out.find("Fakebed: ran 3 frames from its home-made test ROM, 4 sounds played"), std::string::npos)
        << out;
    EXPECT_EQ(ReadText(folder + "/sounds.txt"), "frame 1: 3:0x0001\nframe 2: 3:0x0002 10:0xBEEF\nframe 3: 3:0x0003\n");

    // Frame 2's PNG: red from the program's second byte, green the frame number, blue the row.
    FILE* file = fopen((folder + "/frame-00002.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_stdio(&image, file));
    EXPECT_EQ(image.width, 8u);
    EXPECT_EQ(image.height, 4u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    fclose(file);
    for (int y = 0; y < 4; ++y)
    {
        const uint8_t* texel = &pixels[(y * 8 + 5) * 3];
        EXPECT_EQ(texel[0], 0x42);
        EXPECT_EQ(texel[1], 2);
        EXPECT_EQ(texel[2], y) << "row " << y << " must come out top row first";
    }
}
} // namespace
