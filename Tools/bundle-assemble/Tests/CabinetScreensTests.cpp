// The room's cabinet screens against their machines: every cabinet of the arcade room's description
// shows on its "Screen" a texture of the built bundle that holds, pixel for pixel, the picture
// arcade-run makes of that cabinet's machine on its session test program (the frame the build takes),
// flipped as an upload into a texture lays it: the picture's top row is the texture's last. The
// textures are read back through the engine's own reading of the bundle's files; arcade-run runs
// here, on the same ROM folders, into the test's scratch folder. In a frame of the room itself, the
// tour's first stop, the Kovix cabinet beside it shows its still upright and unmirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/System/Tests/CommandRun.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Tools/bundle-assemble/BundleAssembler.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace EndToEnd;

namespace
{
const json& Named(const json& list, const std::string& name)
{
    for (const json& entry : list)
        if (entry.contains("name") && entry["name"] == name)
            return entry;
    static const json none;
    ADD_FAILURE() << "no entry named " << name;
    return none;
}

// "Machine=folder,Machine=folder,...": the session ROM folders the build took the stills from.
std::map<std::string, std::string> RomFolders()
{
    std::map<std::string, std::string> folders;
    const std::string all = CORVA_CABINET_STILL_ROMS;
    size_t start = 0;
    while (start < all.size())
    {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string pair = all.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            folders[pair.substr(0, equals)] = pair.substr(equals + 1);
        start = end + 1;
    }
    return folders;
}

class CabinetScreens : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Room = json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / "Arcade.scene"));
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        RegisterBundleClasses();
        SetGfxDevice(&s_Device);
        SetApplicationFolder((fs::path(CORVA_ARCADE_BUNDLE) / "Data").string());
        InitPathNamePersistentManager();
        // The room is the bundle's first scene: its textures are among the first assets of its
        // shared assets file, after those of the scene it takes the main data from and before the
        // prefabs (whose scripts need no reading here), with the fonts' definitions between them.
        const json mainData =
            json::parse(ReadText(fs::path(CORVA_ARCADE_SOURCE) / "Scenes" / s_Room["mainDataFrom"].get<std::string>()));
        const size_t described = s_Room["textures"].size() + mainData["textures"].size();
        for (SInt32 local = 1; s_Textures.size() < described && local < SInt32(4 * described); ++local)
        {
            Object* object =
                LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets0.assets", local));
            if (auto* texture = dynamic_cast<Texture2D*>(object))
                s_Textures[texture->GetName()] = texture;
        }
        // Each machine's run, two at a time (CI has two cores), on the surfaceless platform.
        s_Folder = Scratch("CabinetScreens");
        std::vector<std::string> commands;
        for (const auto& [machine, roms] : RomFolders())
        {
            commands.push_back("env EGL_PLATFORM=surfaceless " + std::string(CORVA_ARCADE_RUN) + " " + machine + " " +
                               Quoted(roms) + " --frames " + std::to_string(CORVA_CABINET_STILL_FRAME) + " --png " +
                               Quoted(s_Folder / machine));
            s_Machines.push_back(machine);
        }
        s_Runs = RunCommands(commands, 2);
    }

    static void TearDownTestSuite()
    {
        SetGfxDevice(nullptr);
        fs::remove_all(s_Folder);
    }

    static NullGfxDevice s_Device;
    static json s_Room;
    static std::map<std::string, Texture2D*> s_Textures;
    static fs::path s_Folder;
    static std::vector<std::string> s_Machines;
    static std::vector<CommandRun> s_Runs;
};

NullGfxDevice CabinetScreens::s_Device;
json CabinetScreens::s_Room;
std::map<std::string, Texture2D*> CabinetScreens::s_Textures;
fs::path CabinetScreens::s_Folder;
std::vector<std::string> CabinetScreens::s_Machines;
std::vector<CommandRun> CabinetScreens::s_Runs;

// Every cabinet (an object launching a game scene) has a screen still; every still's machine is a
// cabinet's: the two lists are the same.
TEST_F(CabinetScreens, EveryCabinetHasItsMachinesStill)
{
    std::vector<std::string> cabinets;
    for (const json& object : s_Room["objects"])
        if (object.value("script", "") == "CabinetLauncher")
            cabinets.push_back(object["fields"]["sceneName"].get<std::string>());
    std::sort(cabinets.begin(), cabinets.end());
    EXPECT_EQ(cabinets.size(), 12u);
    EXPECT_EQ(cabinets, s_Machines);
}

TEST_F(CabinetScreens, EachScreenHoldsItsMachinesFrameFlippedAsUploaded)
{
    for (size_t m = 0; m < s_Machines.size(); ++m)
    {
        const std::string& machine = s_Machines[m];
        SCOPED_TRACE(machine);
        ASSERT_EQ(s_Runs[m].status, 0) << s_Runs[m].out;
        // The cabinet's screen, its material and the material's texture, as the description names them.
        const json* cabinet = nullptr;
        for (const json& object : s_Room["objects"])
            if (object.value("script", "") == "CabinetLauncher" && object["fields"]["sceneName"] == machine)
                cabinet = &object;
        ASSERT_NE(cabinet, nullptr);
        const json& screen = Named((*cabinet)["children"], "Screen");
        const json& material = Named(s_Room["materials"], screen["material"].get<std::string>());
        ASSERT_EQ(material["shader"], "Shaders/Screen.shader") << "drawn as it is, unlit";
        const std::string textureName = material["textures"]["_MainTex"].get<std::string>();
        ASSERT_EQ(s_Textures.count(textureName), 1u) << textureName << " is no texture of the bundle's room (" << s_Textures.size() << " read)";
        const Texture2D& texture = *s_Textures[textureName];

        const Picture frame = ReadPng(FramePath(s_Folder / machine, CORVA_CABINET_STILL_FRAME));
        ASSERT_GT(frame.width, 0) << "arcade-run wrote no frame " << CORVA_CABINET_STILL_FRAME;
        ASSERT_EQ(texture.GetDataWidth(), frame.width);
        ASSERT_EQ(texture.GetDataHeight(), frame.height);
        const TextureFormat format = texture.GetTextureFormat();
        ASSERT_TRUE(format == kTexFormatRGBA32 || format == kTexFormatARGB32) << format;
        const int channel[4] = {format == kTexFormatRGBA32 ? 0 : 1, format == kTexFormatRGBA32 ? 1 : 2,
                                format == kTexFormatRGBA32 ? 2 : 3, format == kTexFormatRGBA32 ? 3 : 0};
        ASSERT_NE(texture.GetRawImageData(), nullptr);
        int mismatches = 0, colours = 0;
        const unsigned char* first = frame.At(0, 0);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
            {
                const unsigned char* want = frame.At(x, frame.height - 1 - y);
                const uint8_t* got = texture.GetRawImageData() + (size_t(y) * frame.width + x) * 4;
                for (int c = 0; c < 4; ++c)
                    mismatches += got[channel[c]] != want[c];
                colours += std::memcmp(want, first, 3) != 0;
            }
        EXPECT_EQ(mismatches, 0);
        // A still of one colour would show nothing of the machine's picture.
        EXPECT_GT(colours, 0) << "the frame is a picture, not a blank";
    }
}

// A window point of the room's sprite plane (the panels' buttons), through its sprite camera: the
// bundle's screen shows 2 x orthographicSize units over its rows; the script speaks in points.
std::string Tap(const json& room, const ScreenSize& screen, double scale, const char* prefab, const char* button, int frame)
{
    const json& camera = Named(room["objects"], "SpriteCamera");
    const json& root = Named(room["prefabs"], prefab);
    const json& at = Named(root["children"], button)["position"];
    const double pixels = screen.height / (2.0 * camera["camera"]["orthographicSize"].get<double>());
    auto axis = [&](int a) { return (root.contains("position") ? root["position"][a].get<double>() : 0.0) + at[a].get<double>(); };
    const int x = int(std::lround((screen.width / 2.0 + (axis(0) - camera["position"][0].get<double>()) * pixels) / scale));
    const int y = int(std::lround((screen.height / 2.0 - (axis(1) - camera["position"][1].get<double>()) * pixels) / scale));
    const std::string point = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame - 1) + " mouse-move" + point + std::to_string(frame) + " mouse-down" + point +
           std::to_string(frame + 1) + " mouse-up" + point;
}

// The box of the pixels of a picture (or of its part from column `left` on) that pass `keep`, in
// fractions of the box `within` (left, top, right, bottom in pixels, inclusive); none: all -1.
template <class Keep>
std::array<double, 4> BoxOf(const Picture& picture, const std::array<int, 4>& within, Keep keep)
{
    std::array<int, 4> box = {1 << 30, 1 << 30, -1, -1};
    for (int y = within[1]; y <= within[3]; ++y)
        for (int x = within[0]; x <= within[2]; ++x)
            if (keep(picture.At(x, y)))
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    if (box[2] < 0)
        return {-1, -1, -1, -1};
    const double w = within[2] - within[0] + 1, h = within[3] - within[1] + 1;
    return {(box[0] - within[0]) / w, (box[1] - within[1]) / h, (box[2] + 1 - within[0]) / w, (box[3] + 1 - within[1]) / h};
}

// The tour's first stop after "enter" looks at the Ostrak cabinet, its heads-up's buttons standing
// over the Kovix cabinet beside it; seven walks to the left (stops 7 down to 1) stop at the Kovix
// cabinet, its whole screen in the frame's middle third, the heads-up over its right neighbour. The Kovix still is
// black but for its characters near the top left: the black of the screen (nothing else in that
// part of the room is pure black, the bezel being lit) gives the screen's box, and the characters'
// pixels stand in the same part of it as they stand in the still: upright (not flipped), not
// mirrored.
TEST_F(CabinetScreens, AtItsStopTheKovixScreenShowsItsStillUpright)
{
    const fs::path folder = s_Folder / "room";
    const fs::path bundle = CORVA_ARCADE_BUNDLE;
    const ScreenSize screen = BundleScreen(bundle);
    const json device = json::parse(ReadText(bundle / "Configuration.json"))["device"];
    const double scale = device.value("screenScale", 1);
    // The first move into the arcade takes 1.5 s and a leg 0.5 s, at 30 frames a second: each walk
    // starts once the last has landed.
    constexpr int kFirstWalkFrame = 180, kWalkEvery = 20, kWalks = 7;
    constexpr int kFrames = kFirstWalkFrame + kWalks * kWalkEvery + 20;
    std::string script;
    for (int f : {4, 9, 14})
        script += Tap(s_Room, screen, scale, "IntroSlideOne", "SlideButton", f);
    script += Tap(s_Room, screen, scale, "WelcomePanel", "EnterButton", 110);
    for (int walk = 0; walk < kWalks; ++walk)
    {
        const int at = kFirstWalkFrame + walk * kWalkEvery;
        script += std::to_string(at) + " key-down Left\n" + std::to_string(at + 1) + " key-up Left\n";
    }
    WriteFile(folder / "input.txt", script);
    const CommandRun run = RunCommand(ApplicationFolders(bundle, folder) + "XDG_DATA_HOME=" + Quoted(folder / "data") +
                                      " SDL_AUDIODRIVER=dummy " + CORVA_APP_BINARY + " --headless --frame-time 0.0333333 --frames " +
                                      std::to_string(kFrames) + " --input " + Quoted(folder / "input.txt") + " --png " +
                                      Quoted(folder / "frames") + " --log " + Quoted(folder / "run.log"));
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "run.log");
    const Picture frame = ReadPng(FramePath(folder / "frames", kFrames));
    ASSERT_EQ(frame.width, screen.width);

    auto black = [](const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; };
    // The still's characters are drawn in inks of blue 128 (green and magenta): a pixel of the
    // picture keeps some of that blue and of the rest where the screen shows it, and the red stick's
    // ball standing in front of the screen's foot has none of it.
    auto lit = [](const unsigned char* p) { return p[2] >= 48 && p[0] + p[1] >= 96; };
    // The screen: the box of the pure black pixels of the frame's middle third.
    const std::array<int, 4> right = {frame.width / 3, 0, 2 * frame.width / 3 - 1, frame.height - 1};
    const std::array<double, 4> black01 = BoxOf(frame, right, black);
    ASSERT_GE(black01[0], 0) << "no screen black in the frame's middle third";
    const double w = right[2] - right[0] + 1, h = right[3] - right[1] + 1;
    const std::array<int, 4> shown = {right[0] + int(std::lround(black01[0] * w)), int(std::lround(black01[1] * h)),
                                      right[0] + int(std::lround(black01[2] * w)) - 1, int(std::lround(black01[3] * h)) - 1};
    ASSERT_GT(shown[2] - shown[0], 100) << "the screen's width in pixels";
    ASSERT_GT(shown[3] - shown[1], 150) << "the screen's height in pixels";

    const size_t kovix = size_t(std::find(s_Machines.begin(), s_Machines.end(), "Kovix") - s_Machines.begin());
    ASSERT_LT(kovix, s_Machines.size());
    ASSERT_EQ(s_Runs[kovix].status, 0) << s_Runs[kovix].out;
    const Picture still = ReadPng(FramePath(s_Folder / "Kovix", CORVA_CABINET_STILL_FRAME));
    ASSERT_GT(still.width, 0);
    const std::array<double, 4> inStill = BoxOf(still, {0, 0, still.width - 1, still.height - 1}, lit);
    const std::array<double, 4> inFrame = BoxOf(frame, shown, lit);
    ASSERT_GE(inStill[0], 0) << "the still's characters";
    ASSERT_LT(inStill[3], 0.5) << "the still's characters stand in its upper half";
    ASSERT_LT(inStill[2], 0.5) << "the still's characters stand in its left half";
    // The screen shows the still minified about 2.4 times and through a slight perspective: the
    // boxes agree within 0.05 of the screen a side.
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(inFrame[side], inStill[side], 0.05) << "side " << side << " of the characters' box";
}
} // namespace
