// The room's cabinet screens against their machines: every cabinet of the arcade room's description
// shows on its "Screen" a texture of the built bundle that holds, pixel for pixel, the picture
// arcade-run makes of that cabinet's machine on its session test program (the frame the build takes),
// flipped as an upload into a texture lays it: the picture's top row is the texture's last. The
// textures are read back through the engine's own reading of the bundle's files; arcade-run runs
// here, on the same ROM folders, into the test's scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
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
} // namespace
