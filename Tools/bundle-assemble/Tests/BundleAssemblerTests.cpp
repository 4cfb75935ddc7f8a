// The bundle tool in a child process, then the application headless on the bundle it made: the
// run ends by itself after its frames with one picture each, and a script's frame-rate target
// paces its frames. Sources it cannot use stop it with an error naming the file or folder, before
// it writes a bundle.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>


#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <utility>
#include <string>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using EndToEnd::Scratch;
using EndToEnd::ReadText;
using EndToEnd::WriteFile;

namespace
{
// The application's run with its log in the file given (--log, one of the run's own): the
// terminal, then the log.
CommandRun RunLogged(const std::string& command, const fs::path& log)
{
    // The option is appended to the end of the shell line, so the command given must end with the
    // application and its own options; whatever stands in front of the application, such as
    // timeout and env, stays untouched.
    CommandRun run = RunCommand(command + " --log " + log.string());
    // The log is read only after the child has ended, so it holds everything the run wrote. Since
    // the log follows the terminal's text, a search in out shows that a line was written, not when
    // it was written relative to the other stream.
    run.out += ReadText(log);
    return run;
}

// A WAV of frames of 16-bit silence, byte by byte.
std::string SilentWav(uint32_t frames, uint32_t rate, uint32_t channels)
{
    std::string wav;
    // Appends the lowest bytes of a number, least significant first, as WAV headers need:
    // put(8000, 4) appends 40 1F 00 00, since 8000 is 0x1F40. Writing it byte by byte keeps the
    // result independent of the host's byte order.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(char((value >> (8 * i)) & 0xFF));
    };
    // A sample takes two bytes, so 8 frames of mono are 16 bytes of data and 50 frames of stereo
    // are 200.
    const uint32_t data = frames * channels * 2;
    wav += "RIFF";
    // The RIFF size leaves out its own 8-byte head: 4 bytes for "WAVE", 24 for the format chunk
    // with its head, 8 for the data chunk's head, then the samples. That makes 36 + data, which is
    // 52 for 8 mono frames in a file of 60 bytes.
    put(36 + data, 4);
    wav += "WAVEfmt ";
    // The format chunk's body is 16 bytes long, and the format number 1 that follows stands for
    // plain PCM.
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample. These must agree with the rate
    // and channels written before them: stereo at 8005 Hz gives 32020 bytes a second and 4 bytes a
    // frame.
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    wav += "data";
    put(data, 4);
    // Zero is silence in signed 16-bit samples. The length is a multiple of two, so the chunk
    // needs no padding byte.
    wav.append(data, '\0');
    return wav;
}

// 8 frames of mono at 8000 Hz.
std::string CanonicalWav()
{
    // A valid sound file for tests that are not about the sound itself. Its 8 frames at 8000 Hz
    // come back in the resource test, where the script reports the named clip with exactly that
    // length and rate.
    return SilentWav(8, 8000, 1);
}

// Builds the variable assignments that go between env and the application. They point its bundle,
// documents, library and caches folders into the test's own folder, so a run reads the bundle just
// made there. The values are not quoted, so the folder's path must hold no spaces, and the blank
// at the end separates the last assignment from the binary that follows.
std::string AppEnvironment(const fs::path& folder)
{
    return "CORVA_BUNDLE_DIR=" + (folder / "Bundle").string() + " CORVA_DOCUMENTS_DIR=" +
           (folder / "Documents").string() + " CORVA_LIBRARY_DIR=" + (folder / "Library").string() +
           " CORVA_CACHES_DIR=" + (folder / "Caches").string() + " ";
}
} // namespace

// The smallest complete path from sources to pictures: a configuration and an empty scene file are
// assembled, then the application is started on the result. The tool's status is asserted first
// because a run on a bundle that was not made would only hide the real error.
TEST(BundleAssemblerTest, TheApplicationRunsHeadlessOnTheBundleTheToolMakes)
{
    const fs::path folder = Scratch("assembled-bundle");
    WriteFile(folder / "Source/Configuration.json", "{\"info\": {\"bundleIdentifier\": \"com.example.corva\"}}");
    // An empty file counts as a scene without any description, so the tool must still write the
    // main data and its shared assets for it.
    WriteFile(folder / "Source/Scenes/Main.scene", "");
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    for (const char* made : {"Configuration.json", "Data/mainData", "Data/sharedassets0.assets"})
        EXPECT_TRUE(fs::is_regular_file(folder / "Bundle" / made)) << made;
    // The folder for assemblies exists even though none were given to the tool.
    EXPECT_TRUE(fs::is_directory(folder / "Bundle/Data/Managed"));
    // The configuration must arrive byte for byte, not parsed and written anew, which could change
    // its spacing.
    EXPECT_EQ(ReadText(folder / "Bundle/Configuration.json"), ReadText(folder / "Source/Configuration.json"));

    // The timeout turns a run that never ends into a failed status check instead of a test that
    // hangs. The frame limit is what should end the run.
    const CommandRun app = RunLogged("timeout 90 env " + AppEnvironment(folder) + CORVA_APP_BINARY +
                                         " --headless --frames 2 --png " + (folder / "frames").string(),
                                     folder / "app.log");
    EXPECT_EQ(app.status, 0) << app.out;
    EXPECT_EQ(app.out.find("intialization failed"), std::string::npos) << app.out;
    // Pictures are numbered from 1 with five digits. Two frames asked for must give 00001 and
    // 00002, and the absence of 00003 shows that the run stopped after its second frame.
    EXPECT_TRUE(fs::is_regular_file(folder / "frames/frame-00001.png")) << app.out;
    EXPECT_TRUE(fs::is_regular_file(folder / "frames/frame-00002.png")) << app.out;
    EXPECT_FALSE(fs::exists(folder / "frames/frame-00003.png"));
}

// Files that the tool only passes on are given contents that a careless copy would damage: a NUL
// in the middle, and a carriage return with line feeds as in a real PNG signature.
TEST(BundleAssemblerTest, AssembliesAndLaunchImagesAreCopiedAsTheyAre)
{
    const fs::path folder = Scratch("copied-bundle");
    // The length has to be given because the text holds a NUL, where a string made from the bare
    // literal would end after "MZ". 28 counts the 27 characters written here and the literal's own
    // closing NUL, so a larger count would read past it; adjust the number when the text changes.
    const std::string assembly("MZ\0\x01 not really an assembly", 28);
    // Counted in the same way: 8 bytes of PNG signature, 10 of text and the closing NUL make 19.
    const std::string image("\x89PNG\r\n\x1a\n and so on", 19);
    WriteFile(folder / "Source/Managed/Game.dll", assembly);
    // A neighbour in the same folder that must stay behind, so the copy is a choice of assemblies
    // and not of the whole folder.
    WriteFile(folder / "Source/Managed/Notes.txt", "not an assembly");
    WriteFile(folder / "Source/Default-568h@2x.png", image);
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    // Both sides are compared as whole byte strings, so a copy cut at the NUL or with changed line
    // ends fails.
    EXPECT_EQ(ReadText(folder / "Bundle/Data/Managed/Game.dll"), assembly);
    EXPECT_FALSE(fs::exists(folder / "Bundle/Data/Managed/Notes.txt"));
    EXPECT_EQ(ReadText(folder / "Bundle/Default-568h@2x.png"), image);
    // The application's bundle gets a configuration even if the source has none.
    EXPECT_EQ(ReadText(folder / "Bundle/Configuration.json"), "{}") << "no record: the empty one";
}

// Tells apart the two ways the tool gives up: status 1 for sources it cannot use, status 2 for a
// command line it cannot use. A script calling the tool may rely on that difference, so both
// numbers are pinned down here.
TEST(BundleAssemblerTest, SourcesItCannotUseStopItWithTheirNameBeforeABundleIsWritten)
{
    const fs::path folder = Scratch("refused-bundle");
    // Nothing was put into the scratch folder yet, so the source path names a folder that does not
    // exist. The message must name it, and the bundle folder must not even be created.
    CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Missing").string() + " " +
                          (folder / "Bundle").string());
    EXPECT_EQ(tool.status, 1) << tool.out;
    EXPECT_NE(tool.out.find((folder / "Missing").string()), std::string::npos) << tool.out;
    EXPECT_FALSE(fs::exists(folder / "Bundle"));

    // The object breaks off after its key, so the file is present and readable but no JSON.
    // Writing it also creates the source folder that was missing before, so the refusal now comes
    // from the configuration.
    WriteFile(folder / "Source/Configuration.json", "{\"device\": ");
    tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                      (folder / "Bundle").string());
    EXPECT_EQ(tool.status, 1) << tool.out;
    EXPECT_NE(tool.out.find("Configuration.json"), std::string::npos) << tool.out;
    // Here the check is on the main data, not on the bundle folder as a whole: what matters is
    // that no bundle an application could start on is left.
    EXPECT_FALSE(fs::exists(folder / "Bundle/Data/mainData"));

    // The bundle folder is left out of the arguments. The source is still the broken one, but the
    // arguments are judged first, so the status is 2 and the usage is printed.
    tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string());
    EXPECT_EQ(tool.status, 2) << tool.out;
    EXPECT_NE(tool.out.find("usage:"), std::string::npos) << tool.out;
}

// The scenes after the first become level files named as the build settings name them, with
// their shared assets: empty ones empty, one with objects holding them; what only the main data
// holds is refused in a later scene with its file's name.
TEST(BundleAssemblerTest, LaterScenesAreWrittenAsLevelsWithTheirObjects)
{
    const fs::path folder = Scratch("later-scenes");
    // Three scenes in name order: A goes into the main data with sharedassets0, B becomes level0
    // with sharedassets1, C becomes level1 with sharedassets2. Levels are therefore numbered one
    // behind their shared assets. B and C are the two forms of an empty scene, an empty object and
    // nothing but white space.
    WriteFile(folder / "Source/Scenes/A.scene", "{\"objects\": [{\"name\": \"Only\"}]}");
    WriteFile(folder / "Source/Scenes/B.scene", "{}");
    WriteFile(folder / "Source/Scenes/C.scene", " \n");
    CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                 (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    for (const char* name : {"level0", "sharedassets1.assets", "level1", "sharedassets2.assets"})
        EXPECT_TRUE(fs::exists(folder / "Bundle/Data" / name)) << name;
    // Three scenes give two levels, as the first one lives in the main data.
    EXPECT_FALSE(fs::exists(folder / "Bundle/Data/level2"));
    // The size of a level without objects, kept as the measure for the level with an object
    // further down. It must be taken before the tool runs again over the same bundle folder.
    const auto empty = fs::file_size(folder / "Bundle/Data/level0");

    // The fourth scene becomes level2 with sharedassets3. Its light has all the fields it needs,
    // the colour included, which makes it the counterpart of the refused light at the end of this
    // test.
    WriteFile(folder / "Source/Scenes/D.scene", "{\"objects\": [{\"name\": \"Kept\", \"light\": {\"type\": \"directional\", \"color\": [1, 1, 1, 1], \"intensity\": 1}}]}");
    tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                      (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    // A file larger than the empty level shows that something was stored; the two searches after
    // it show that it is this scene's object and that its level refers to the right shared assets.
    EXPECT_GT(fs::file_size(folder / "Bundle/Data/level2"), empty) << "the later scene's objects are in its level";
    EXPECT_NE(ReadText(folder / "Bundle/Data/level2").find("sharedassets3.assets"), std::string::npos)
        << "its objects name their own shared assets";
    EXPECT_NE(ReadText(folder / "Bundle/Data/level2").find("Kept"), std::string::npos);

    // A second scene naming what only the main data holds is refused with its file's name.
    WriteFile(folder / "Source/Scenes/A.scene", "{\"targetGlesGraphics\": -1, \"objects\": [{\"name\": \"Only\"}]}");
    // A now carries a key of the main data and so stays the first scene, which leaves E as a later
    // one. Even an empty list of resources is refused there, because the key itself belongs to the
    // first scene.
    WriteFile(folder / "Source/Scenes/E.scene", "{\"resources\": [], \"objects\": [{\"name\": \"Dropped\"}]}");
    tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                      (folder / "Bundle").string());
    EXPECT_EQ(tool.status, 1) << tool.out;
    EXPECT_NE(tool.out.find("E.scene: resources belongs to the first scene's main data"), std::string::npos) << tool.out;
    // A goes back to its plain form and E is rewritten, so the next refusal can only come from the
    // light.
    fs::remove(folder / "Source/Scenes/A.scene");
    WriteFile(folder / "Source/Scenes/A.scene", "{\"objects\": [{\"name\": \"Only\"}]}");

    // A light without its colour is refused with the field, not silently.
    WriteFile(folder / "Source/Scenes/E.scene", "{\"objects\": [{\"name\": \"Dark\", \"light\": {\"type\": "
                                                "\"directional\", \"intensity\": 1}}]}");
    // The run that must fail on the missing colour. The intensity is given, so the message has to
    // name the colour and not the light as a whole.
    tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                      (folder / "Bundle").string());
    EXPECT_EQ(tool.status, 1) << tool.out;
    EXPECT_NE(tool.out.find("E.scene: objects[0].light.color must be a list of 4 numbers"), std::string::npos)
        << tool.out;
}

// The scene holding the main data comes first whatever its name; the others keep their name order.
TEST(BundleAssemblerTest, TheSceneHoldingTheMainDataIsTheFirstScene)
{
    // By name the order would be A, M, Z. M alone has a key of the main data, so the order must
    // become M, A, Z: M fills the main data, A becomes level0 and Z becomes level1.
    const fs::path folder = Scratch("main-data-first");
    WriteFile(folder / "Source/Scenes/A.scene", "{\"objects\": [{\"name\": \"InA\"}]}");
    WriteFile(folder / "Source/Scenes/M.scene", "{\"targetGlesGraphics\": -1, \"objects\": [{\"name\": \"InM\"}]}");
    WriteFile(folder / "Source/Scenes/Z.scene", "{\"objects\": [{\"name\": \"InZ\"}]}");
    CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                 (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    // The main data is a binary file, but it holds the scenes' paths as plain text, so the order
    // of the scene list can be read from the positions at which the paths are found.
    const std::string mainData = ReadText(folder / "Bundle/Data/mainData");
    const size_t m = mainData.find("Assets/Scenes/M.scene"), a = mainData.find("Assets/Scenes/A.scene"),
                 z = mainData.find("Assets/Scenes/Z.scene");
    // The searches must be known to have succeeded before positions are compared: npos is the
    // largest size_t, so a path that is missing would pass as one that comes last.
    ASSERT_NE(m, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(z, std::string::npos);
    EXPECT_LT(m, a) << "the main data's scene is listed first";
    EXPECT_LT(a, z) << "the others in name order";
    // The list of paths alone does not prove where the objects went. Each scene's object has a
    // name of its own, so finding it in a file shows which scene that file was made from.
    EXPECT_NE(mainData.find("InM"), std::string::npos) << "the first scene's objects are in the main data";
    EXPECT_NE(ReadText(folder / "Bundle/Data/level0").find("InA"), std::string::npos) << "A is the first level";
    EXPECT_NE(ReadText(folder / "Bundle/Data/level1").find("InZ"), std::string::npos) << "Z the second";
}

// A scene that takes its main data from another comes first with that scene's main data and assets
// and its own objects; the other follows as a level of its own objects, without its main data.
TEST(BundleAssemblerTest, ASceneTakingAnothersMainDataIsFirstAndTheOtherFollowsWithItsObjects)
{
    // R names M as the giver of its main data, so the order becomes R, A, M. R's objects go into
    // the main data together with M's resources, A becomes level0, and M becomes level1 with its
    // own object only.
    const fs::path folder = Scratch("main-data-from");
    WriteFile(folder / "Source/Scenes/A.scene", "{\"objects\": [{\"name\": \"InA\"}]}");
    // M is a full first scene in its own right, with a resource and an object, so the test can
    // tell what R takes over (the resource) from what it leaves (the object).
    WriteFile(folder / "Source/Scenes/M.scene",
              "{\"targetGlesGraphics\": -1, \"resources\": [{\"path\": \"Notes/Kept\", \"textAsset\": \"Kept.txt\"}], "
              "\"objects\": [{\"name\": \"InM\"}]}");
    WriteFile(folder / "Source/Kept.txt", "kept text");
    WriteFile(folder / "Source/Scenes/R.scene", "{\"mainDataFrom\": \"M.scene\", \"objects\": [{\"name\": \"InR\"}]}");
    CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                 (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    const std::string mainData = ReadText(folder / "Bundle/Data/mainData");
    const size_t r = mainData.find("Assets/Scenes/R.scene"), a = mainData.find("Assets/Scenes/A.scene"),
                 m = mainData.find("Assets/Scenes/M.scene");
    // As in the test before, a path not found would be npos and would pass the comparisons below
    // as the last one.
    ASSERT_NE(r, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(m, std::string::npos);
    EXPECT_LT(r, a) << "the scene taking the main data is listed first";
    EXPECT_LT(a, m) << "the others in name order";
    EXPECT_NE(mainData.find("InR"), std::string::npos) << "the first scene's objects are in the main data";
    // The scene list in the same file does hold M's path, but that contains no "InM", so a match
    // could only come from the object.
    EXPECT_EQ(mainData.find("InM"), std::string::npos) << "the giving scene's objects are not";
    // The path is stored in lower case although the description writes "Notes/Kept", which fits a
    // lookup that ignores case.
    EXPECT_NE(mainData.find("notes/kept"), std::string::npos) << "its resources are";
    // M loses nothing by giving its main data: its object is still written, in the second level
    // after A.
    EXPECT_NE(ReadText(folder / "Bundle/Data/level1").find("InM"), std::string::npos) << "M is a level of its objects";

    // A name that is no scene file of the folder is refused with both names.
    WriteFile(folder / "Source/Scenes/R.scene", "{\"mainDataFrom\": \"../Kept.txt\", \"objects\": []}");
    // The name leads from the scenes folder to a file that exists, so the refusal is not about a
    // missing file. Only a scene file beside R may give its main data, and the message repeats
    // both R's file and the name as it was written.
    tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                      (folder / "Bundle").string());
    EXPECT_EQ(tool.status, 1) << tool.out;
    EXPECT_NE(tool.out.find("R.scene: mainDataFrom names \"../Kept.txt\", which is no readable scene file of the same "
                            "folder"),
              std::string::npos)
        << tool.out;
}

namespace
{
// Width and height from a PNG file's header chunk; 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& path)
{
    // Reads the size straight from the header, without decoding the picture.
    const std::string bytes = ReadText(path);
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then two numbers of 4 bytes. Anything shorter is turned away before it is indexed. The
    // comparison starts at byte 1 because the signature's first byte is not a letter.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 04 DA is 4 * 256 + 218 = 1242. The
    // casts to uint8_t matter, since a char may be signed and DA would otherwise be widened to a
    // negative number and spoil the upper bits.
    auto word = [&bytes](size_t at) {
        return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16) |
               (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
    };
    // The width is at byte 16 and the height at byte 20, right after the chunk's type.
    return {word(16), word(20)};
}
} // namespace

// A phone of 414 x 736 points at scale 3 whose native scale is 2.608: the game view is measured
// with the native scale when it is made, so the first rendering size asked for is 1079 x 1919
// (414 * 2.608 = 1079.7, 736 * 2.608 = 1919.5); from the view hierarchy on the surface is measured
// with the scale, so the system surface each frame reaches is 1242 x 2208.
TEST(BundleAssemblerTest, APhoneWhoseNativeScaleDiffersRendersFromTheNativeSizeOntoTheScaledSurface)
{
    // The two scales are chosen so that they give clearly different sizes, which makes it visible
    // which one was used at each place.
    const fs::path folder = Scratch("native-scale-bundle");
    WriteFile(folder / "Source/Configuration.json",
              "{\"device\": {\"systemVersion\": \"8.1\", \"screenWidth\": 414, \"screenHeight\": 736, "
              "\"screenScale\": 3, \"nativeScale\": 2.608}}");
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                     (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    // Three frames, so the surface's size is checked on the frames after the first as well.
    const CommandRun app = RunLogged("timeout 90 env " + AppEnvironment(folder) + CORVA_APP_BINARY +
                                         " --headless --frames 3 --png " + (folder / "frames").string(),
                                     folder / "app.log");
    ASSERT_EQ(app.status, 0) << app.out;
    // Fractions are cut off, not rounded: 1079.7 becomes 1079 and 1919.5 becomes 1919. The line
    // end in the search text keeps a longer number from matching.
    EXPECT_NE(app.out.find("Requesting Resolution: 1079x1919\n"), std::string::npos) << app.out;
    // The scaled size belongs to the surface alone. A request for it would mean that the game
    // renders at the larger size, so it must not turn up anywhere in the run.
    EXPECT_EQ(app.out.find("Requesting Resolution: 1242x2208\n"), std::string::npos) << app.out;
    for (const char* frame : {"frame-00001.png", "frame-00002.png", "frame-00003.png"})
        EXPECT_EQ(PngSize(folder / "frames" / frame), (std::pair<unsigned, unsigned>{1242, 2208})) << frame;
}

// A scene description the tool cannot use stops it with the description's file and the field that
// is wrong; nothing of the first scene is written.
TEST(BundleAssemblerTest, ASceneDescriptionItCannotUseStopsItWithTheFileAndTheField)
{
    // One row per mistake. The rows are independent of each other, so a new refusal is tested by
    // adding a row; the loop below supplies the files that rows may refer to.
    const struct
    {
        // Appears in the failure output, so that the broken row can be found in a long table.
        const char* name;
        // The whole text of the scene file. A row should hold one mistake only, with everything
        // its field depends on described correctly, or the tool may stop at another field first.
        const char* description;
        // The message from the field's path on, or just its beginning. Rows such as
        // "textures[0].picture names " stop early because the rest depends on the scratch folder's
        // path. Limits are quoted as the tool words them: a run with "first" 5 must end between 5
        // and 100005, so the upper limit moves with the first number.
        const char* field;
    } cases[] = {
        {"not JSON", "{\"objects\": [", "the description is not JSON"},
        {"unknown mesh", R"({"materials": [{"name": "M", "shader": "S.shader"}],
                             "objects": [{"name": "A", "mesh": "cone", "material": "M"}]})",
         "objects[0].mesh must be \"cube\", \"sphere\", \"quad\", \"capsule\", \"none\", \"empty\" or a mesh of \"meshes\", got \"cone\""},
        {"mesh of parts of an unknown kind", R"({"meshes": [{"name": "Box", "parts": [{"kind": "cube"}, {"kind": "cone"}]}]})",
         "meshes[0].parts part 1 is of no plain kind: \"cone\""},
        {"mesh named as a kind", R"({"meshes": [{"name": "cube", "parts": [{"kind": "cube"}]}]})",
         "meshes[0].name must not be a kind the tool builds itself, got \"cube\""},
        {"mesh named twice", R"({"meshes": [{"name": "Box", "parts": [{"kind": "cube"}]}, {"name": "Box", "parts": [{"kind": "cube"}]}]})",
         "meshes[1].name must be a name no other mesh has, got 'Box'"},
        {"mesh part turned about nothing", R"({"meshes": [{"name": "Box", "parts": [{"kind": "cube",
                                             "rotation": {"axis": [0, 0, 0], "degrees": 90}}]}]})",
         "meshes[0].parts[0].rotation.axis must not be zero"},
        {"picture outside the source", R"({"textures": [{"name": "P", "picture": "../P.png"}]})",
         "textures[0].picture must name a file inside the source folder, got '../P.png'"},
        {"picture missing", R"({"textures": [{"name": "P", "picture": "Missing.png"}]})", "textures[0].picture names "},
        {"picture no PNG", R"({"textures": [{"name": "P", "picture": "Text.ogg"}]})",
         "textures[0].picture is no PNG picture the tool reads: "},
        {"material not described", R"({"objects": [{"name": "A", "mesh": "cube", "material": "M"}]})",
         "objects[0].material must name a material of the description, got 'M'"},
        {"shader file missing", R"({"materials": [{"name": "M", "shader": "Missing.shader"}]})",
         "materials[0].shader names"},
        {"shader outside the source", R"({"materials": [{"name": "M", "shader": "../S.shader"}]})",
         "materials[0].shader must name a file inside the source folder, got '../S.shader'"},
        {"script not described", R"({"objects": [{"name": "A", "script": "Spinner"}]})",
         "objects[0].script must name a class of the description's scripts"},
        {"light of another type", R"({"objects": [{"name": "A", "light": {"type": "spot", "color": [1, 1, 1, 1],
                                      "intensity": 1}}]})",
         "objects[0].light.type must be \"directional\", got \"spot\""},
        {"layer not described", R"({"layers": ["Props"], "objects": [{"name": "A", "layer": "Toys"}]})",
         "objects[0].layer must name a built-in layer or one of the description's layers, got \"Toys\""},
        {"layer of a prefab not described", R"({"prefabs": [{"name": "P", "children": [{"name": "C", "layer": 8}]}]})",
         "prefabs[0].children[0].layer must name a built-in layer or one of the description's layers, got 8"},
        {"layer named twice", R"({"layers": ["Props", "Props"]})",
         "layers[1] names a layer twice or a built-in layer, got \"Props\""},
        {"layer of a built-in name", R"({"layers": ["Water"]})",
         "layers[0] names a layer twice or a built-in layer, got \"Water\""},
        {"layer without a name", R"({"layers": [""]})", "layers[0] must be a name"},
        {"layers not a list", R"({"layers": "Props"})", "layers must be a list of at most 24 names"},
        {"position not three numbers", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "objects[0].position must be a list of 3 numbers"},
        {"GUI layer not a flag", R"({"objects": [{"name": "A", "camera": {"fieldOfView": 60, "near": 1, "far": 9,
                                     "clearColor": [0, 0, 0, 1], "guiLayer": 1}}]})",
         "objects[0].camera.guiLayer must be true or false"},
        {"GUI text without its text", R"({"objects": [{"name": "A", "guiText": {"fontSize": 9, "anchor": 0,
                                          "alignment": 0, "color": [1, 1, 1, 1], "pixelOffset": [0, 0]}}]})",
         "objects[0].guiText.text must be a text"},
        {"GUI text anchor out of range", R"({"objects": [{"name": "A", "guiText": {"text": "T", "fontSize": 9,
                                             "anchor": 9, "alignment": 0, "color": [1, 1, 1, 1], "pixelOffset": [0, 0]}}]})",
         "objects[0].guiText.anchor must be a whole number from 0 to 8"},
        {"GUI text size not whole", R"({"objects": [{"name": "A", "guiText": {"text": "T", "fontSize": 9.5,
                                        "anchor": 0, "alignment": 0, "color": [1, 1, 1, 1], "pixelOffset": [0, 0]}}]})",
         "objects[0].guiText.fontSize must be a whole number from 0 to 500"},
        {"terrain levels out of range", R"({"terrains": [{"name": "T", "levels": 9, "scale": [1, 1, 1]}]})",
         "terrains[0].levels must be a whole number of 0 to 8"},
        {"terrain scale not positive", R"({"terrains": [{"name": "T", "levels": 1, "scale": [1, 0, 1]}]})",
         "terrains[0].scale must be above 0 on every axis"},
        {"terrain wave without wavelength", R"({"terrains": [{"name": "T", "levels": 1, "scale": [1, 1, 1],
                                               "height": {"waves": [{"amplitude": 1}]}}]})",
         "terrains[0].height.waves[0] needs an amplitude and a wavelength [x, z]"},
        {"terrain splat texture not described", R"({"terrains": [{"name": "T", "levels": 1, "scale": [1, 1, 1],
                                                   "splats": [{"texture": "Nope"}]}]})",
         "terrains[0].splats[0].texture must name a texture of the description"},
        {"terrain collider without its terrain", R"({"objects": [{"name": "A", "collider": {"type": "terrain",
                                                    "terrainData": "Nope"}}]})",
         "objects[0].collider.terrainData must name a terrain of the description"},
        {"clip file missing", R"({"clips": [{"name": "C", "file": "Missing.wav"}]})", "clips[0].file 'Missing.wav' cannot be read from "},
        {"clip file empty", R"({"clips": [{"name": "C", "file": "Empty.wav"}]})", "clips[0].file 'Empty.wav' is empty"},
        {"clip file not audio", R"({"clips": [{"name": "C", "file": "Text.ogg"}]})",
         "clips[0].file 'Text.ogg' does not open as a sound of its extension's kind"},
        {"clip file outside the source", R"({"clips": [{"name": "C", "file": "../C.wav"}]})",
         "clips[0].file must name a file inside the source folder, got '../C.wav'"},
        {"clip with file and tone", R"({"clips": [{"name": "C", "file": "C.wav", "tone": {}}]})",
         "clips[0] needs either a \"file\" or a \"tone\""},
        {"tone frequency 0", R"({"clips": [{"name": "C", "tone": {"frequency": 0, "seconds": 1, "rate": 8000,
                                 "channels": 1, "amplitude": 0.5}}]})",
         "clips[0].tone.frequency must be above 0 and at most 100000, got 0"},
        {"tone rate below 0", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 1, "rate": -8000,
                                  "channels": 1, "amplitude": 0.5}}]})",
         "clips[0].tone.rate must be a whole number from 1 to 192000, got -8000"},
        {"tone of no seconds", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 0, "rate": 8000,
                                   "channels": 1, "amplitude": 0.5}}]})",
         "clips[0].tone.seconds must be above 0 and at most 60, got 0"},
        {"tone above a minute", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 60.5, "rate": 8000,
                                    "channels": 1, "amplitude": 0.5}}]})",
         "clips[0].tone.seconds must be above 0 and at most 60, got 60.5"},
        {"tone of nine channels", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 1, "rate": 8000,
                                      "channels": 9, "amplitude": 0.5}}]})",
         "clips[0].tone.channels must be a whole number from 1 to 8, got 9"},
        {"tone of no channels", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 1, "rate": 8000,
                                    "channels": 0, "amplitude": 0.5}}]})",
         "clips[0].tone.channels must be a whole number from 1 to 8, got 0"},
        {"tone too loud", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 1, "rate": 8000,
                              "channels": 1, "amplitude": 1.5}}]})",
         "clips[0].tone.amplitude must be from 0 to 1, got 1.5"},
        {"tone below silence", R"({"clips": [{"name": "C", "tone": {"frequency": 440, "seconds": 1, "rate": 8000,
                                   "channels": 1, "amplitude": -0.1}}]})",
         "clips[0].tone.amplitude must be from 0 to 1, got -0.1"},
        {"clip stream mode 3", R"({"clips": [{"name": "C", "file": "C.wav", "stream": 3}]})",
         "clips[0].stream must be a whole number from 0 to 2, got 3"},
        {"text texture without paper", R"({"textures": [{"name": "T", "text": "go", "width": 64, "height": 16,
                                          "fontSize": 12, "ink": [255, 255, 255, 255]}]})",
         "textures[0] needs \"ink\" and \"paper\" colours"},
        {"text texture too small for its text", R"({"textures": [{"name": "T", "text": "loading", "width": 16,
                                                  "height": 16, "fontSize": 20, "ink": [255, 255, 255, 255],
                                                  "paper": [0, 0, 0, 255]}]})",
         "textures[0] the text 'loading' is "},
        {"text texture of no height", R"({"textures": [{"name": "T", "text": "go", "width": 64, "height": 0,
                                         "fontSize": 12, "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 255]}]})",
         "textures[0].height must be a whole number from 1 to 1024, got 0"},
        {"text texture's faces not a list", R"({"textures": [{"name": "T", "text": "go", "width": 64, "height": 16,
                                               "fontSize": 12, "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 255],
                                               "faces": {"paper": [0, 0, 0, 255]}}]})",
         "textures[0].faces must be a list of 1 to 7 faces"},
        {"text texture's face without paper", R"({"textures": [{"name": "T", "text": "go", "width": 64, "height": 16,
                                                 "fontSize": 12, "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 255],
                                                 "faces": [{"ink": [0, 0, 0, 255]}]}]})",
         "textures[0].faces[0] needs \"ink\" and \"paper\" colours"},
        {"text texture's face too small for its text", R"({"textures": [{"name": "T", "text": "go", "width": 24,
                                                          "height": 16, "fontSize": 12, "ink": [255, 255, 255, 255],
                                                          "paper": [0, 0, 0, 255], "faces": [{"text": "loading",
                                                          "ink": [0, 0, 0, 255], "paper": [9, 9, 9, 255]}]}]})",
         "textures[0].faces[0] the text 'loading' is "},
        {"disc texture with its radii crossed", R"({"textures": [{"name": "D", "disc": {"size": 32, "inner": 0.9,
                                                  "outer": 0.5}, "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 0]}]})",
         "textures[0].disc a disc needs radii 0 <= inner < outer <= 1, got 0.9"},
        {"disc texture beyond its picture", R"({"textures": [{"name": "D", "disc": {"size": 32, "inner": 0,
                                              "outer": 1.5}, "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 0]}]})",
         "textures[0].disc a disc needs radii 0 <= inner < outer <= 1, got 0"},
        {"disc texture of no size", R"({"textures": [{"name": "D", "disc": {"size": 0, "inner": 0, "outer": 1},
                                      "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 0]}]})",
         "textures[0].disc.size must be a whole number from 1 to 1024, got 0"},
        {"disc texture not an object", R"({"textures": [{"name": "D", "disc": 32, "ink": [255, 255, 255, 255],
                                         "paper": [0, 0, 0, 0]}]})",
         "textures[0].disc must be {\"size\", \"inner\", \"outer\"}"},
        {"resource path taken in another case", R"({"resources": [{"path": "Roms/A", "textAsset": "C.wav"},
                                                  {"path": "roms/a", "textAsset": "C.wav"}]})",
         "resources[1].path must be a path no other resource has, got 'roms/a'"},
        {"resource of no kind", R"({"resources": [{"path": "A"}]})",
         "resources[0] needs either a \"textAsset\", a \"clip\", a \"prefab\" or a \"fontOf\""},
        {"resource text outside the source", R"({"resources": [{"path": "A", "textAsset": "../C.wav"}]})",
         "resources[0].textAsset must name a file inside the source folder, got '../C.wav'"},
        {"resource text missing", R"({"resources": [{"path": "A", "textAsset": "Missing.bin"}]})",
         "resources[0].textAsset 'Missing.bin' cannot be read from "},
        {"resource on an unknown clip", R"({"resources": [{"path": "A", "clip": "Nope"}]})",
         "resources[0].clip must name a clip of the description, got \"Nope\""},
        {"clip run without its number", R"({"resources": [{"pathPattern": "S/x", "clipFiles": "C.wav", "first": 1,
                                           "last": 2}]})",
         "resources[0] needs {n} in both \"pathPattern\" and \"clipFiles\""},
        {"clip run file missing", R"({"resources": [{"pathPattern": "S/{n}", "clipFiles": "W{n}.wav", "first": 1,
                                     "last": 1}]})",
         "resources[0].clipFiles 'W1.wav' cannot be read from "},
        {"clip run backwards", R"({"resources": [{"pathPattern": "S/{n}", "clipFiles": "C{n}.wav", "first": 5,
                                  "last": 4}]})",
         "resources[0].last must be a whole number from 5 to 100005, got 4"},
        {"clip run from a negative file offset", R"({"resources": [{"pathPattern": "S/{n}", "clipFiles": "C{n}.wav",
                                                    "first": 1, "last": 1, "fileOffset": -1}]})",
         "resources[0].fileOffset must be a whole number from 0 to 1000000, got -1"},
        {"clip run over a path taken", R"({"resources": [{"path": "S/1", "textAsset": "C.wav"},
                                          {"pathPattern": "S/{n}", "clipFiles": "C{n}.wav", "first": 1, "last": 1}]})",
         "resources[1].pathPattern must be a path no other resource has, got 'S/1'"},
        {"source on an unknown clip", R"({"objects": [{"name": "A", "audioSource": {"clip": "Nope"}}]})",
         "objects[0].audioSource.clip must name a clip of the description, got \"Nope\""},
        {"source with an unknown key", R"({"clips": [{"name": "C", "file": "C.wav"}],
                                         "objects": [{"name": "A", "audioSource": {"clip": "C", "volum": 1}}]})",
         "objects[0].audioSource.volum is not a key of an audio source"},
        {"listener not a flag", R"({"objects": [{"name": "A", "audioListener": 1}]})",
         "objects[0].audioListener must be true or false"},
        {"audio switch not a flag", R"({"disableAudio": "yes"})", "disableAudio must be true or false"},
        {"GUI text offset not two numbers", R"({"objects": [{"name": "A", "guiText": {"text": "T", "fontSize": 9,
                                               "anchor": 0, "alignment": 0, "color": [1, 1, 1, 1], "pixelOffset": [0]}}]})",
         "objects[0].guiText.pixelOffset must be a list of 2 numbers"},
        {"animation curve of another class", R"({"animationClips": [{"name": "C", "curves": [{"component": "Light",
                                                "attribute": "m_Intensity", "keys": [[0, 1, 0, 0]]}]}]})",
         "animationClips[0].curves[0].component must be \"Transform\", \"MeshRenderer\" or \"Material\""},
        {"animation keys out of order", R"({"animationClips": [{"name": "C", "curves": [{"component": "Transform",
                                           "attribute": "localPosition.x", "keys": [[1, 0, 0, 0], [0.5, 1, 0, 0]]}]}]})",
         "animationClips[0].curves[0].keys[1] must come after the key before it"},
        {"animation key not finite", R"({"animationClips": [{"name": "C", "curves": [{"component": "Transform",
                                         "attribute": "localPosition.x", "keys": [[0, 1, 0]]}]}]})",
         "animationClips[0].curves[0].keys[0] must be [time, value, inSlope, outSlope] of finite numbers"},
        {"animation wrap mode unknown", R"({"animationClips": [{"name": "C", "wrapMode": 3}]})",
         "animationClips[0].wrapMode must be 0, 1, 2, 4 or 8"},
        {"animation clip named twice", R"({"animationClips": [{"name": "C"}, {"name": "C"}]})",
         "animationClips[1].name 'C' names a clip already"},
        {"animation event without a method", R"({"animationClips": [{"name": "C", "events": [{"time": 0.5}]}]})",
         "animationClips[0].events[0].functionName must be a text"},
        {"animation of an undescribed clip", R"({"objects": [{"name": "A", "animation": {"clips": ["Walk"]}}]})",
         "objects[0].animation.clips[0] must name a clip of \"animationClips\""},
        {"animation culling unknown", R"({"animationClips": [{"name": "C"}],
                                         "objects": [{"name": "A", "animation": {"clips": ["C"], "cullingType": 2}}]})",
         "objects[0].animation.cullingType must be 0 or 1"},
        {"animator clip channel unknown", R"({"animatorClips": [{"name": "M", "bindings": [{"channel": "colour"}],
                                            "frames": [[0, 0, 0], [1, 1, 1]]}]})",
         "animatorClips[0].bindings[0].channel must be \"position\", \"rotation\" or \"scale\""},
        {"animator clip frame too short", R"({"animatorClips": [{"name": "M", "bindings": [{"channel": "rotation"}],
                                            "frames": [[0, 0, 0, 1], [0, 0, 1]]}]})",
         "animatorClips[0].frames[1] must hold 4 numbers, one per curve of the bindings"},
        {"animator clip of one frame", R"({"animatorClips": [{"name": "M", "bindings": [{"channel": "position"}],
                                         "frames": [[0, 0, 0]]}]})",
         "animatorClips[0].frames must be a list of at least two frames"},
        {"animator controller of an unknown clip", R"({"animatorControllers": [{"name": "K", "clips": ["Nope"]}]})",
         "animatorControllers[0].clips[0] must name an animator clip"},
        {"animator of an unknown controller", R"({"objects": [{"name": "A", "animator": {"controller": "K"}}]})",
         "objects[0].animator.controller must name an animator controller"},
        {"avatars not a list", R"({"avatars": {"name": "R"}})", "avatars must be a list"},
        {"avatar of no object", R"({"objects": [{"name": "A"}], "avatars": [{"name": "R", "root": "Nope"}]})",
         "avatars[0].root must name an object of the description, got 'Nope'"},
        {"avatar of a name two objects carry", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "A"}]}],
                                                 "avatars": [{"name": "R", "root": "A"}]})",
         "avatars[0].root names 2 objects, 'A' must name one"},
        {"avatar with two bones at one path", R"({"objects": [{"name": "A", "children": [{"name": "Bone"},
                                                {"name": "Bone"}]}], "avatars": [{"name": "R", "root": "A"}]})",
         "avatars[0].root has two objects at the path 'Bone' below 'A'"},
        {"avatar named twice", R"({"objects": [{"name": "A"}], "avatars": [{"name": "R", "root": "A"},
                                 {"name": "R", "root": "A"}]})",
         "avatars[1].name 'R' names an avatar already"},
        {"animator of an unknown avatar", R"({"animatorClips": [{"name": "M", "bindings": [{"channel": "position"}],
                                            "frames": [[0, 0, 0], [1, 1, 1]]}],
                                            "animatorControllers": [{"name": "K", "clips": ["M"]}],
                                            "objects": [{"name": "A", "animator": {"controller": "K", "avatar": "R"}}]})",
         "objects[0].animator.avatar must name an avatar of \"avatars\", got 'R'"},
        {"animator hierarchy flag not a flag", R"({"animatorClips": [{"name": "M", "bindings": [{"channel": "position"}],
                                                 "frames": [[0, 0, 0], [1, 1, 1]]}],
                                                 "animatorControllers": [{"name": "K", "clips": ["M"]}],
                                                 "objects": [{"name": "A", "animator": {"controller": "K",
                                                 "hasTransformHierarchy": 0}}]})",
         "objects[0].animator.hasTransformHierarchy must be true or false"},
        {"skinned mesh of an unknown kind", R"({"materials": [{"name": "M", "shader": "S.shader"}],
                                              "objects": [{"name": "A", "skinnedMesh": {"mesh": "cube", "material": "M"}}]})",
         "objects[0].skinnedMesh.mesh must be \"bar\""},
        {"skinned mesh of an unknown material", R"({"objects": [{"name": "A", "skinnedMesh": {"mesh": "bar",
                                                  "material": "Nope"}}]})",
         "objects[0].skinnedMesh.material must name a material of the description, got 'Nope'"},
        {"skinned mesh of one bone too few", R"({"materials": [{"name": "M", "shader": "S.shader"}],
                                               "objects": [{"name": "A", "skinnedMesh": {"mesh": "bar", "material": "M",
                                               "bones": ["Bone1"]}, "children": [{"name": "Bone1"}]}]})",
         "objects[0].skinnedMesh.bones must name 2 bones, one per bind pose of the mesh, or none"},
        {"skinned mesh bone not below the object", R"({"materials": [{"name": "M", "shader": "S.shader"}],
                                                     "objects": [{"name": "A", "skinnedMesh": {"mesh": "bar",
                                                     "material": "M", "bones": ["Bone1", "Bone1/Bone3"]},
                                                     "children": [{"name": "Bone1", "children": [{"name": "Bone2"}]}]}]})",
         "objects[0].skinnedMesh.bones[1] must be a path below the object, got \"Bone1/Bone3\""},
        {"skinned mesh root bone not below the object", R"({"materials": [{"name": "M", "shader": "S.shader"}],
                                                          "objects": [{"name": "A", "skinnedMesh": {"mesh": "bar",
                                                          "material": "M", "rootBone": ""}}]})",
         "objects[0].skinnedMesh.rootBone must be a path below the object, got \"\""},
        {"skinned mesh bounds inside out", R"({"materials": [{"name": "M", "shader": "S.shader"}],
                                             "objects": [{"name": "A", "skinnedMesh": {"mesh": "bar", "material": "M",
                                             "bounds": {"center": [0, 1, 0], "extents": [1, -1, 1]}}}]})",
         "objects[0].skinnedMesh.bounds must be {\"center\": [x, y, z], \"extents\": [x, y, z]} with extents of 0 or more"},
    };
    // Every row goes through a run of the tool of its own, and a failed expectation does not end
    // the loop, so one test run reports all the rows that are wrong.
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        const fs::path folder = Scratch("described-bundle");
        // The files the rows name, written for each row whether it needs them or not. The shader
        // and C.wav are usable, so rows naming them fail at the field they are about and not at a
        // missing file.
        WriteFile(folder / "Source/S.shader", "Shader \"S\" { SubShader { Pass { } } }");
        // For the row of the empty clip: the file exists and can be read, which separates "is
        // empty" from "cannot be read".
        WriteFile(folder / "Source/Empty.wav", "");
        // Serves two rows, as a picture that is no PNG and as a sound that is none. It starts with
        // the letters of a WAV header under the extension of another format, so neither its first
        // bytes nor its name make it a sound.
        WriteFile(folder / "Source/Text.ogg", "RIFF, but a text and no sound at all");
        WriteFile(folder / "Source/C.wav", CanonicalWav());
        WriteFile(folder / "Source/Scenes/First.scene", bad.description);
        const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                         (folder / "Bundle").string());
        EXPECT_EQ(tool.status, 1) << tool.out;
        // The full path of the scene file, a colon and the field's message must stand together in
        // one piece, so a message about the right field without its file fails too.
        EXPECT_NE(tool.out.find((folder / "Source/Scenes/First.scene").string() + ": " + bad.field), std::string::npos)
            << tool.out;
        // The mistake must be found before the first scene is written, however deep in the
        // description it is.
        EXPECT_FALSE(fs::exists(folder / "Bundle/Data/mainData"));
    }
}

// A texture of a line of text: white on black, every pixel a grey of the glyphs' coverage, some
// fully inked, the inked box centred in the picture, and nothing drawn outside the glyphs' box.
TEST(BundleAssemblerTest, ATextTextureIsItsLineDrawnCentredInTheBuiltInFont)
{
    // The line is drawn in white on black, so a pixel's grey value is directly the coverage of the
    // glyph there.
    const fs::path folder = Scratch("text-texture-bundle");
    WriteFile(folder / "Source/Scenes/Main.scene", R"({"textures": [{"name": "Loading", "text": "loading",
      "width": 128, "height": 32, "fontSize": 20, "ink": [255, 255, 255, 255], "paper": [0, 0, 0, 255]}]})");
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                       (folder / "Bundle").string());
    ASSERT_EQ(tool.status, 0) << tool.out;
    // libpng's simplified interface needs the structure zeroed and its version set before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The texture's name in the description becomes the name of its picture file in the bundle.
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder / "Bundle/Textures/Loading.png").c_str()));
    // The format is chosen between opening and reading: opening fills in the file's own format,
    // and the value set here asks for four bytes a pixel whatever the file holds. The buffer size
    // on the next line is computed from it, so the order matters: 128 * 32 * 4 = 16384 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // The loops below use 128 and 32 as fixed numbers, so a picture of another size must stop the
    // test here before the buffer is indexed.
    ASSERT_EQ(image.width, 128u);
    ASSERT_EQ(image.height, 32u);
    // The box starts inside out, with left beyond the right edge and right before the left one, so
    // the first inked pixel sets all four sides. If nothing is drawn, right is still -1.
    int left = 128, right = -1, top = 32, bottom = -1, full = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const uint8_t* p = &pixels[size_t(y * 128 + x) * 4];
            // White over black can only give greys, and the paper's alpha of 255 must hold
            // everywhere, so a colour or a see-through pixel means the blending is wrong.
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 255) << "a grey at " << x << "," << y;
            // Pure paper does not widen the box; even the faintest edge of a glyph does.
            if (p[0] == 0)
                continue;
            // Adds one for a pixel of full ink. Soft edges alone would leave this count at 0.
            full += p[0] == 255;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // Asserted first, because the comparisons below would work on the inside-out box if no pixel
    // was inked.
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GT(full, 20) << "the strokes are fully inked somewhere";
    // At 20 pixels "loading" is wider than tall and fits well inside.
    EXPECT_GT(right - left, 3 * (bottom - top));
    // The left margin is left and the right one is 127 - right. They may differ by one, because an
    // odd rest cannot be halved: a box 71 wide leaves 57 pixels, 28 on one side and 29 on the
    // other.
    EXPECT_LE(std::abs(left - (127 - right)), 1) << left << " to " << right;
    // The same for the 32 rows, whose last index is 31.
    EXPECT_LE(std::abs(top - (31 - bottom)), 1) << top << " to " << bottom;
}

// Resources by path in the application: a text asset keeps every byte of its file (NULs and bytes
// that are no UTF-8 included) and is found whatever the case of the path; a numbered run of clips
// comes from its numbered files (or the files numbered from its offset), each with its own length,
// rate and channels; a clip of the description is a resource under a path of its own; a path not
// listed, or listed for another type, finds nothing.
TEST(BundleAssemblerTest, ScriptsLoadTheResourcesTheDescriptionListsByPath)
{
    const fs::path folder = Scratch("resources-bundle");
    // One byte of each value from 0 to 255. Their sum is 255 * 256 / 2 = 32640, the number the
    // script must report; a NUL that ends the text early or a byte changed by a text conversion
    // alters the count or the sum.
    std::string blob;
    for (int b = 0; b < 256; ++b)
        blob.push_back(char(b));
    WriteFile(folder / "Source/Roms/blob.bin", blob);
    // Each file gets a length, rate and channel count from its number, so the script's report
    // shows which file a clip came from: file 4 has 40 frames at 8004 Hz in mono, file 5 has 50 at
    // 8005 Hz in stereo.
    for (uint32_t n = 3; n <= 5; ++n)
        WriteFile(folder / ("Source/Sounds/" + std::to_string(n) + ".wav"), SilentWav(10 * n, 8000 + n, n == 5 ? 2 : 1));
    WriteFile(folder / "Source/Sounds/named.wav", CanonicalWav());
    // The second run of clips starts its paths at 0 but its files at 0 + 4, so "2-0" is file 4 and
    // "2-1" is file 5. The first run has no offset and takes files 3 to 5 under their own numbers.
    // The script's class must be listed under "scripts" before an object can carry it.
    WriteFile(folder / "Source/Scenes/Main.scene", R"({
      "scripts": [{"class": "ResourceReader", "assembly": "Assembly-CSharp.dll"}],
      "clips": [{"name": "Named", "file": "Sounds/named.wav", "3D": false}],
      "resources": [
        {"path": "Roms/Test/Blob", "textAsset": "Roms/blob.bin"},
        {"pathPattern": "Sounds/Test/{n}", "clipFiles": "Sounds/{n}.wav", "first": 3, "last": 5, "3D": false},
        {"pathPattern": "Sounds/Offset/2-{n}", "clipFiles": "Sounds/{n}.wav", "first": 0, "last": 1, "fileOffset": 4,
         "3D": false},
        {"path": "Sounds/Named", "clip": "Named"}
      ],
      "objects": [{"name": "Reader", "script": "ResourceReader"}]
    })");
    // The assemblies follow the two folders on the command line. The scene uses a script, so the
    // engine's assembly is needed beside the one that holds the script.
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                       (folder / "Bundle").string() + " " + CORVA_SAMPLE_ENGINE_DLL + " " +
                                       CORVA_RESOURCE_READER_SCRIPTS_DLL);
    ASSERT_EQ(tool.status, 0) << tool.out;
    const CommandRun app = RunLogged("timeout 90 env " + AppEnvironment(folder) + CORVA_APP_BINARY +
                                         " --headless --frames 2",
                                     folder / "app.log");
    EXPECT_EQ(app.status, 0) << app.out;
    // What the script must have logged. Number 6 lies just past the run and must be missing. A
    // clip's name is the last part of its path, as "2-0" shows, while the clip of the description
    // keeps its own name. The last line asks for the blob as a clip: the path exists, but the type
    // does not match, so nothing is found.
    for (const char* line : {
             "ResourceReader: blob 256 bytes, sum 32640\n",
             "ResourceReader: upper-case blob 256 bytes, sum 32640\n",
             "ResourceReader: clip 3 3 30 samples at 8003 Hz, 1 channel(s)\n",
             "ResourceReader: clip 4 4 40 samples at 8004 Hz, 1 channel(s)\n",
             "ResourceReader: clip 5 5 50 samples at 8005 Hz, 2 channel(s)\n",
             "ResourceReader: clip 6 missing\n",
             "ResourceReader: offset clip 0 2-0 40 samples at 8004 Hz, 1 channel(s)\n",
             "ResourceReader: offset clip 1 2-1 50 samples at 8005 Hz, 2 channel(s)\n",
             "ResourceReader: named clip Named 8 samples at 8000 Hz, 1 channel(s)\n",
             "ResourceReader: blob as a clip missing\n",
         })
        EXPECT_NE(app.out.find(line), std::string::npos) << line << app.out;
}

namespace
{
// The script-field test's bundle: a reader with every kind of field given, one with none, a prefab of
// two objects whose parts name each other and a clip, listed as a resource.
const char* const kFieldScene = R"({
  "textures": [{"name": "Board", "size": 4, "cell": 2, "colors": [[0, 0, 0, 255], [255, 255, 255, 255]]}],
  "clips": [{"name": "Beep", "tone": {"frequency": 440, "seconds": 0.1, "rate": 8000, "channels": 1, "amplitude": 0.5}}],
  "scripts": [{"class": "FieldReader", "assembly": "Assembly-CSharp.dll"},
              {"class": "PrefabPart", "assembly": "Assembly-CSharp.dll"}],
  "prefabs": [{"name": "Popup", "position": [1, 2, 3], "script": "PrefabPart",
               "fields": {"label": "popup", "sound": "Beep", "partner": "Badge"},
               "children": [{"name": "Badge", "position": [0, 1, 0], "script": "PrefabPart", "fields": {"label": "badge"}}]}],
  "resources": [{"path": "Prefabs/Popup", "prefab": "Popup"}],
  "objects": [
    {"name": "Reader", "script": "FieldReader", "fields": {
       "gameKey": "Ostrak", "count": -3, "ratio": 0.5, "precise": 0.1, "flag": true, "small": 200, "pace": 2,
       "offset": [1, 2, 3], "tint": {"r": 0.5, "g": 0.25, "b": 1, "a": 0.75}, "numbers": [10, -20, 30],
       "words": ["one", "zwei \u00e9"], "sound": "Beep", "other": "Target", "otherTransform": "Target",
       "picture": "Board", "peer": "Plain", "entry": {"title": "first", "score": 5},
       "entries": [{"title": "x", "score": 1, "clip": "Beep"}, {"score": 2}], "prefab": "Popup"}},
    {"name": "Plain", "script": "FieldReader"},
    {"name": "Target", "position": [4, 5, 6]}
  ]
})";

// Makes the scratch source of a test with the description as its only scene, and returns the
// folder that AssembleFieldBundle then takes. The two are separate so that a test can also run the
// tool with other assemblies on the same kind of source.
fs::path FieldSource(const char* name, const std::string& description)
{
    const fs::path folder = Scratch(name);
    WriteFile(folder / "Source/Scenes/Main.scene", description);
    return folder;
}

CommandRun AssembleFieldBundle(const fs::path& folder)
{
    // Passes the engine's assembly and the one with the scripts. The tool needs the latter to know
    // a class's fields: its message on an unknown field lists them by name.
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                      (folder / "Bundle").string() + " " + CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_SCRIPT_FIELD_SCRIPTS_DLL);
}

// Counts the places where part occurs without overlaps, since the search goes on behind each
// match: "aa" is found twice in "aaaa". The part must not be empty, as an empty one matches at the
// same place for ever and the loop would not end.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
} // namespace

// Script components in the application hold the values the description gives their fields, of
// every kind (whole numbers, floats, doubles, flags, bytes, enums, vectors, colours, arrays, lists,
// text, references to assets, game objects, components and other script components, a nested class
// and an array of it); the fields not given keep what the class's own constructor sets. A prefab is no
// scene object (nothing of it is found or wakes) until it is copied: the copy is in the scene with its
// child, its parts wake once, and its reference to its child is the copy's child. The main data reads
// whole (nothing "corrupted").
TEST(BundleAssemblerTest, ScriptComponentsHoldTheFieldValuesOfTheDescriptionAndPrefabsCopyWhole)
{
    // Both readers stand in one scene, so the same run shows the given values and the defaults,
    // and a value that leaks from one component to the other is noticed.
    const fs::path folder = FieldSource("script-fields-bundle", kFieldScene);
    const CommandRun tool = AssembleFieldBundle(folder);
    ASSERT_EQ(tool.status, 0) << tool.out;
    const CommandRun app = RunLogged("timeout 90 env " + AppEnvironment(folder) + CORVA_APP_BINARY + " --headless --frames 2",
                                     folder / "app.log");
    EXPECT_EQ(app.status, 0) << app.out;
    // Searched for before the single values, because data read at the wrong place would make them
    // fail in ways that say little about the cause.
    EXPECT_EQ(app.out.find("corrupted"), std::string::npos) << app.out;
    // The values as the script prints them for the object with fields. The enum given as 2 prints
    // as "Faster", and "peer" prints the other reader with its unset key. In "entries" the second
    // element was given a score only: its title is empty and its clip null. "untouched" is not in
    // the description at all and shows that giving other fields does not disturb it.
    const std::pair<const char*, const char*> given[] = {
        {"gameKey", "Ostrak"},        {"count", "-3"},
        {"ratio", "0.5"},             {"precise", "0.1"},
        {"flag", "True"},             {"small", "200"},
        {"pace", "Faster"},           {"offset", "1 2 3"},
        {"tint", "0.5 0.25 1 0.75"},  {"numbers", "10,-20,30"},
        {"words", "2:one,zwei \u00e9"}, {"sound", "Beep 8000 Hz"},
        {"other", "Target"},          {"otherTransform", "Target at 4 5 6"},
        {"picture", "Board 4x4"},     {"peer", "Plain unset"},
        {"entry", "first/5/null"},    {"entries", "2:[x/1/Beep][/2/null]"},
        {"prefab", "Popup"},          {"untouched", "42 kept"},
    };
    // The search text runs from the reader's name to the line end, so "count -3" cannot match
    // inside a longer number and a line of the other reader does not count.
    for (const auto& field : given)
        EXPECT_NE(app.out.find(std::string("FieldReader Reader: ") + field.first + " " + field.second + "\n"), std::string::npos)
            << field.first << "\n" << app.out;
    // The same fields on the object described without any. Comparing with the list above shows for
    // each field that the given value differs from the default, "untouched" aside, so a value that
    // was silently dropped cannot pass there.
    const std::pair<const char*, const char*> defaults[] = {
        {"gameKey", "unset"},        {"count", "7"},           {"ratio", "0.25"},        {"precise", "1.5"},
        {"flag", "False"},           {"small", "9"},           {"pace", "Fast"},         {"offset", "0.5 0.5 0.5"},
        {"tint", "1 1 1 1"},         {"numbers", "4,5"},       {"words", "0:"},          {"sound", "null"},
        {"other", "null"},           {"otherTransform", "null"}, {"picture", "null"},    {"peer", "null"},
        {"entry", "none/-1/null"},   {"entries", "0:"},        {"prefab", "null"},       {"untouched", "42 kept"},
    };
    for (const auto& field : defaults)
        EXPECT_NE(app.out.find(std::string("FieldReader Plain: ") + field.first + " " + field.second + "\n"), std::string::npos)
            << field.first << "\n" << app.out;
    // The copy's place proves that the child kept its parent: Popup stands at 1 2 3 and Badge at 0
    // 1 0 below it, which makes 1 3 3 in the scene. The searches before and after the copy show
    // that the prefab itself cannot be found, and that what is found later carries the copy's
    // name.
    for (const char* line : {
             "FieldReader copy: found in the scene before the copy False\n",
             "FieldReader copy: resource is the field's prefab True\n",
             "FieldReader copy: Popup(Clone) active True at 1 2 3 children 1\n",
             "FieldReader copy: child Badge at 1 3 3\n",
             "FieldReader copy: part popup Beep partner Badge partner is the copy's child True\n",
             "FieldReader copy: found in the scene after the copy Popup(Clone)\n",
         })
        EXPECT_NE(app.out.find(line), std::string::npos) << line << app.out;
    // One line for each part and two in total. The total is needed as well: it catches a part that
    // wakes under another object's name, such as the prefab's own, which the two exact lines would
    // miss.
    EXPECT_EQ(Count(app.out, "PrefabPart awake: popup in Popup(Clone)\n"), 1u) << app.out;
    EXPECT_EQ(Count(app.out, "PrefabPart awake: badge in Badge\n"), 1u) << app.out;
    EXPECT_EQ(Count(app.out, "PrefabPart awake:"), 2u) << app.out;
}

// Field values the script's class cannot take, names of nothing (or of more than one thing), a prefab
// naming a scene object, and scripts the assemblies do not hold stop the tool with the field's path.
TEST(BundleAssemblerTest, FieldValuesAScriptCannotTakeStopTheToolWithTheFieldsPath)
{
    // The beginning shared by most descriptions: both script classes and one clip that references
    // can name. It ends with a comma, so something must follow it inside the object, and it has no
    // opening brace of its own.
    const std::string reader = R"("scripts": [{"class": "FieldReader", "assembly": "Assembly-CSharp.dll"},
                                              {"class": "PrefabPart", "assembly": "Assembly-CSharp.dll"}],
                                  "clips": [{"name": "Beep", "tone": {"frequency": 440, "seconds": 0.1, "rate": 8000,
                                             "channels": 1, "amplitude": 0.5}}],)";
    // Wraps a value for "fields" into a complete description of one object named "A". The text is
    // inserted as it is, so a row can also pass something that is no object, such as "[1]".
    auto withFields = [&](const std::string& fields) {
        return "{" + reader + R"("objects": [{"name": "A", "script": "FieldReader", "fields": )" + fields + "}]}";
    };
    const struct
    {
        // For the trace, as in the table of scene descriptions.
        const char* name;
        // A std::string here, since most rows are put together at run time; a pointer into such a
        // temporary would be left dangling once the table is built.
        std::string description;
        // The complete message, not just its beginning. Numbers sit right at the limits:
        // 2147483648 is one more than a 32-bit whole number holds, and 256 one more than a byte.
        // For nested values the path goes down to the member, as in "entries[1].clip", while the
        // good element before it is not mentioned.
        const char* error;
    } cases[] = {
        {"unknown field", withFields(R"({"nope": 1})"),
         "objects[0].fields.nope is no serialized field of FieldReader (its fields: gameKey, count, ratio, precise, flag, small, "
         "pace, offset, tint, numbers, words, sound, other, otherTransform, picture, peer, entry, entries, prefab, untouched, "
         "untouchedText)"},
        {"text for a number", withFields(R"({"count": "three"})"), "objects[0].fields.count must be a whole number, got \"three\""},
        {"fraction for a whole number", withFields(R"({"count": 1.5})"), "objects[0].fields.count must be a whole number, got 1.5"},
        {"flag for a whole number", withFields(R"({"count": true})"), "objects[0].fields.count must be a whole number, got true"},
        {"whole number too large", withFields(R"({"count": 2147483648})"),
         "objects[0].fields.count must be from -2147483648 to 2147483647, got 2147483648"},
        {"byte out of range", withFields(R"({"small": 256})"), "objects[0].fields.small must be from 0 to 255, got 256"},
        {"number for a flag", withFields(R"({"flag": 2})"), "objects[0].fields.flag must be true or false, got 2"},
        {"number for a text", withFields(R"({"gameKey": 5})"), "objects[0].fields.gameKey must be a text, got 5"},
        {"number for a list", withFields(R"({"numbers": 5})"), "objects[0].fields.numbers must be a list, got 5"},
        {"text in a list of numbers", withFields(R"({"numbers": [1, "2"]})"),
         "objects[0].fields.numbers[1] must be a whole number, got \"2\""},
        {"vector of two numbers", withFields(R"({"offset": [1, 2]})"),
         "objects[0].fields.offset must be an object of the members x, y, z or a list of 3 numbers, got [1,2]"},
        {"unknown member", withFields(R"({"entry": {"titel": "x"}})"),
         "objects[0].fields.entry.titel is no serialized member of Entry (its members: title, score, clip)"},
        {"reference to nothing", withFields(R"({"sound": "Missing"})"),
         "objects[0].fields.sound names 'Missing', and no object or asset of the bundle by that name is of class AudioClip"},
        {"reference of another class", withFields(R"({"sound": "A"})"),
         "objects[0].fields.sound names 'A', and no object or asset of the bundle by that name is of class AudioClip"},
        {"reference to a name two carry", "{" + reader + R"("objects": [{"name": "A", "script": "FieldReader",
                                                         "fields": {"other": "Twin"}}, {"name": "Twin"}, {"name": "Twin"}]})",
         "objects[0].fields.other names 'Twin', which 2 objects of the bundle of class GameObject carry"},
        {"reference of a nested element", withFields(R"({"entries": [{"clip": "Beep"}, {"clip": 3}]})"),
         "objects[0].fields.entries[1].clip must be the name of an object of class AudioClip of the bundle or null, got 3"},
        {"prefab naming a scene object", "{" + reader + R"("prefabs": [{"name": "P", "script": "PrefabPart",
                                                            "fields": {"partner": "Scene"}}],
                                                           "objects": [{"name": "Scene"}]})",
         "prefabs[0].fields.partner names 'Scene', and no object or asset of the bundle by that name is of class GameObject"},
        {"fields not an object", withFields("[1]"), "objects[0].fields must be an object of field values"},
        {"fields without a script", "{" + reader + R"("objects": [{"name": "A", "fields": {"count": 1}}]})",
         "objects[0].fields needs a \"script\" to be the fields of"},
        {"children not a list", "{" + reader + R"("prefabs": [{"name": "P", "children": {"name": "C"}}]})",
         "prefabs[0].children must be a list of objects"},
        {"two prefabs of one name", "{" + reader + R"("prefabs": [{"name": "P"}, {"name": "P"}]})",
         "prefabs[1].name must be a name no other prefab has, got 'P'"},
        {"resource of an unknown prefab", "{" + reader + R"("resources": [{"path": "X", "prefab": "Nope"}]})",
         "resources[0].prefab must name a prefab of the description (and stand alone), got \"Nope\""},
        {"class the assembly lacks", R"({"scripts": [{"class": "Nope", "assembly": "Assembly-CSharp.dll"}]})",
         "scripts[0].class 'Nope' is no class of Assembly-CSharp.dll"},
        {"assembly not given", R"({"scripts": [{"class": "FieldReader", "assembly": "Other.dll"}]})",
         "scripts[0].class 'FieldReader' is no class of Other.dll, which is not among the bundle's assemblies"},
    };
    // Each row is assembled with the same two assemblies as the good description, so a refusal
    // comes from the description and not from a missing class file, except in the rows that ask
    // for a class or an assembly that is not there.
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(bad.name);
        const fs::path folder = FieldSource("bad-fields-bundle", bad.description);
        const CommandRun tool = AssembleFieldBundle(folder);
        EXPECT_EQ(tool.status, 1) << tool.out;
        // The line end closes the search text, so the message must stop where the row's text
        // stops; anything added behind it fails the row.
        EXPECT_NE(tool.out.find((folder / "Source/Scenes/Main.scene").string() + ": " + bad.error + "\n"), std::string::npos)
            << tool.out;
        // References are resolved against the whole bundle, and still no main data may be left
        // behind when one of them fails.
        EXPECT_FALSE(fs::exists(folder / "Bundle/Data/mainData"));
    }
    // Scripts without the engine assembly cannot be made at all.
    const fs::path folder = FieldSource("no-engine-bundle", withFields("{}"));
    // The description has an object with empty fields and no mistake in it; only the engine's
    // assembly is left off the command line, so that must be the reason for the refusal.
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + (folder / "Source").string() + " " +
                                       (folder / "Bundle").string() + " " + CORVA_SCRIPT_FIELD_SCRIPTS_DLL);
    EXPECT_EQ(tool.status, 1) << tool.out;
    // The message names the folder inside the bundle, not one of the source, since that is where
    // the assemblies are looked for.
    EXPECT_NE(tool.out.find("scripts[0] the scripts need the engine assembly CorvaEngine.dll in " +
                            (folder / "Bundle/Data/Managed").string()),
              std::string::npos)
        << tool.out;
}

// Five seconds headless with the frame-rate target a script sets (Tests/FramePacing, whose script
// counts the frames after its first update on the real-time clock and then quits). The display
// link fires every (60 / target)-th refresh of the host's 60 Hz clock, so a run never makes more
// than target x seconds frames (one more for where the count starts). The machine running the
// tests is shared and a late refresh is not made up, so the count only has to come near that:
// above 0.6 of it, which still tells 60 from 30 and 30 from 60.
TEST(BundleAssemblerTest, AScriptsFrameRateTargetPacesAHeadlessRun)
{
    // The source is a folder of its own and not written here; the scratch folder takes the bundle,
    // the application's data and the logs. One bundle serves both targets, as the target is given
    // when the application starts.
    const fs::path folder = Scratch("frame-pacing");
    const CommandRun tool = RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + CORVA_FRAME_PACING_SOURCE + " " +
                                     (folder / "Bundle").string() + " " + CORVA_SAMPLE_ENGINE_DLL + " " +
                                     CORVA_FRAME_PACING_SCRIPTS_DLL);
    ASSERT_EQ(tool.status, 0) << tool.out;
    // Takes the frames, the milliseconds and the target from the script's one line of result.
    const std::regex counted("FramePacer: ([0-9]+) frames in ([0-9]+) ms at target ([0-9]+)");
    for (int target : {30, 60})
    {
        SCOPED_TRACE("target " + std::to_string(target));
        // No frame limit is given, since the script itself ends the run; the timeout only catches
        // a run in which it never does. The target reaches the script through the environment, and
        // each target has a log of its own, so the second run cannot be judged by the first one's
        // result.
        const CommandRun app = RunLogged("timeout 90 env CORVA_FRAME_PACING_TARGET=" + std::to_string(target) + " " +
                                             AppEnvironment(folder) + CORVA_APP_BINARY + " --headless",
                                         folder / ("app-" + std::to_string(target) + ".log"));
        ASSERT_EQ(app.status, 0) << app.out;
        std::smatch found;
        // Asserted, because without a match the groups are empty and std::stoi would throw on
        // them.
        ASSERT_TRUE(std::regex_search(app.out, found, counted)) << app.out;
        const int frames = std::stoi(found[1].str());
        const int milliseconds = std::stoi(found[2].str());
        // The script reports the target it ran with, which shows that the variable arrived and the
        // run did not use some default.
        EXPECT_EQ(std::stoi(found[3].str()), target);
        // The script stops at the first frame after five seconds, so the time may be a little
        // longer. The limits below are therefore computed from the time measured and not from 5.
        EXPECT_GE(milliseconds, 5000);
        // The frames a perfect run would make: 150 in 5000 ms at a target of 30, and 300 at 60.
        const double paced = target * milliseconds / 1000.0;
        // For 5000 ms the upper limits are 151 and 301 frames and the lower ones 90 and 180. A run
        // at 30 cannot reach the 180 asked of a run at 60, and a run at 60 that passes its own
        // check is above the 151 allowed at 30, so the two ranges do not overlap.
        EXPECT_LE(frames, paced + 1.0) << frames << " frames in " << milliseconds << " ms";
        EXPECT_GE(frames, 0.6 * paced) << frames << " frames in " << milliseconds << " ms";
        // The target is part of the property's name, so the second run adds to the test report
        // instead of replacing the first one's number. The count is also printed, to be seen when
        // the test passes.
        RecordProperty("framesAtTarget" + std::to_string(target), frames);
        std::printf("target %d: %d frames in %d ms\n", target, frames, milliseconds);
    }
}
