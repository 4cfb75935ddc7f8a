// The cabinet bridge driven as on the device: the letters the cabinet types arrive as SDL text
// events (offscreen driver) and go through the shell's real input pump to the decoder, which holds
// the text focus while the bridge is on; the table is read through the flat entry point.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/iCadeManager.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/TextInputFocus.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/RunLoop.h"

extern "C" {
void _iCadeSetActive(int active);
void iCadeUpdateState(iCadePluginState* state);
}

namespace
{
int g_RootController = 0;
void* RootController()
{
    return &g_RootController;
}

std::vector<uint32_t> Poll()
{
    iCadePluginState state;
    std::memset(&state, 0xAB, sizeof(state));
    iCadeUpdateState(&state);
    const uint32_t* words = &state.iCadeJoystickUp;
    return std::vector<uint32_t>(words, words + kiCadeWordCount);
}

std::vector<uint32_t> Held(std::initializer_list<int> words)
{
    std::vector<uint32_t> table(kiCadeWordCount, 0);
    for (int word : words)
        table[word] = 1;
    return table;
}

class CabinetBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        static bool installed = false;
        static RunLoop loop;
        static const PlatformView gameView{0.0f, 0.0f, 480.0f, 320.0f};
        if (!installed)
            InstallInputPump(loop, gameView);
        installed = true;
        runLoop = &loop;
        operations.rootViewController = &RootController;
        SetShellViewOperations(&operations);
    }
    void TearDown() override
    {
        _iCadeSetActive(0);
        GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
        ShellKeyboardHide();
        SetShellViewOperations(nullptr);
        SDL_Quit();
    }
    // Types the text as the cabinet does and lets the loop turn once.
    void Type(const std::string& text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text.c_str(), sizeof(event.text.text));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        runLoop->RunTurn(1.0);
    }
    RunLoop* runLoop = nullptr;
    ShellViewOperations operations;
};
} // namespace

TEST_F(CabinetBridgeTest, BeforeAnySwitchTheTableIsTwelveZeros)
{
    EXPECT_EQ(Poll(), Held({}));
    EXPECT_EQ(iCadeManager::sharedManager().iCade(), nullptr);
}

TEST_F(CabinetBridgeTest, EveryPressAndReleaseLetterDrivesItsOwnWord)
{
    // Input i: bit 1 << i, typed as letter i of each alphabet.
    const char* press = "wdxayhujikol";
    const char* release = "eczqtrfnmpgv";
    const char* names[kiCadeWordCount] = {"up", "right", "down", "left", "A", "B", "C", "D", "E", "F", "G", "H"};
    _iCadeSetActive(1);
    for (int word = 0; word < kiCadeWordCount; ++word)
    {
        SCOPED_TRACE(names[word]);
        EXPECT_EQ(iCadeManager::WordOfButton(1 << word), word);
        Type(std::string(1, press[word]));
        EXPECT_EQ(Poll(), Held({word}));
        Type(std::string(1, release[word]));
        EXPECT_EQ(Poll(), Held({}));
    }
}

TEST_F(CabinetBridgeTest, HeldTogetherAndPressReleasedBetweenPolls)
{
    _iCadeSetActive(1);
    // Button A and joystick left.
    Type("ya");
    EXPECT_EQ(Poll(), Held({3, 4}));
    // B pressed and released before the poll: no trace.
    Type("hr");
    EXPECT_EQ(Poll(), Held({3, 4}));
    Type("tq");
    EXPECT_EQ(Poll(), Held({}));
}

TEST_F(CabinetBridgeTest, OtherLettersAndAnyBytesAreIgnored)
{
    _iCadeSetActive(1);
    // Capitals, digits, other letters, non-ASCII text (whose bytes are all above 0x7f), controls.
    Type("WDXAY 0123 bs \xc3\xa9\xe2\x82\xac\x01\x7f");
    EXPECT_EQ(Poll(), Held({}));
    // A long event full of noise with one press inside.
    std::string noise(SDL_TEXTINPUTEVENT_TEXT_SIZE - 2, 'b');
    noise[10] = 'l';
    Type(noise);
    EXPECT_EQ(Poll(), Held({11}));
}

TEST_F(CabinetBridgeTest, ButtonCodesOtherThanOneBitChangeNothing)
{
    iCadeManager& manager = iCadeManager::sharedManager();
    for (int code : {0, 3, 0x1000, 0x810, -1, 0x7fffffff})
    {
        SCOPED_TRACE(code);
        manager.SetStateForButton(1, code);
        EXPECT_EQ(Poll(), Held({}));
    }
    manager.SetStateForButton(1, 0x800);
    EXPECT_EQ(Poll(), Held({11}));
}

TEST_F(CabinetBridgeTest, SwitchingOnTwiceLeavesOneDecoderInTheRootView)
{
    const int before = CabinetKeyDecoder::CountInViewTree();
    _iCadeSetActive(1);
    CabinetKeyDecoder* decoder = iCadeManager::sharedManager().iCade();
    ASSERT_NE(decoder, nullptr);
    _iCadeSetActive(1);
    EXPECT_EQ(iCadeManager::sharedManager().iCade(), decoder);
    EXPECT_EQ(CabinetKeyDecoder::CountInViewTree(), before + 1);
    EXPECT_EQ(decoder->Superview(), &g_RootController);
    EXPECT_TRUE(decoder->HasFocus());
    _iCadeSetActive(0);
    EXPECT_EQ(iCadeManager::sharedManager().iCade(), nullptr);
    EXPECT_EQ(CabinetKeyDecoder::CountInViewTree(), before);
    // Off while off changes nothing.
    _iCadeSetActive(0);
    EXPECT_EQ(CabinetKeyDecoder::CountInViewTree(), before);
}

TEST_F(CabinetBridgeTest, SwitchingOffKeepsHeldWordsUntilBecomingActiveOrSwitchingOn)
{
    _iCadeSetActive(1);
    Type("y");
    _iCadeSetActive(0);
    EXPECT_EQ(Poll(), Held({4}));
    // Typing while off reaches no table.
    Type("t");
    EXPECT_EQ(Poll(), Held({4}));
    GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_EQ(Poll(), Held({}));

    // Held at a switch-off, a word no longer reads as held once the bridge is on again.
    _iCadeSetActive(1);
    Type("o");
    _iCadeSetActive(0);
    EXPECT_EQ(Poll(), Held({10}));
    _iCadeSetActive(1);
    EXPECT_EQ(Poll(), Held({}));
}

TEST_F(CabinetBridgeTest, BackgroundDropsTheFocusAndBecomingActiveClearsAndTakesItBack)
{
    _iCadeSetActive(1);
    Type("wl");
    EXPECT_EQ(Poll(), Held({0, 11}));
    CabinetKeyDecoder* decoder = iCadeManager::sharedManager().iCade();
    GetDefaultNotificationCenter().Post(kApplicationDidEnterBackgroundNotification, nullptr);
    EXPECT_FALSE(decoder->HasFocus());
    // Without the focus the text goes elsewhere.
    Type("d");
    EXPECT_EQ(Poll(), Held({0, 11}));
    GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_EQ(Poll(), Held({}));
    EXPECT_TRUE(decoder->HasFocus());
    Type("d");
    EXPECT_EQ(Poll(), Held({1}));
}

TEST_F(CabinetBridgeTest, TextGoesToTheKeyboardWhileTheDecoderIsOffAndToTheDecoderWhileOn)
{
    ShellKeyboardShow(0, true, false, false, false, "", "");
    RunQueuedKeyboardCalls();
    Type("ya");
    EXPECT_EQ(ShellKeyboardGetText(), "ya");
    EXPECT_EQ(Poll(), Held({}));
    _iCadeSetActive(1);
    Type("hu");
    EXPECT_EQ(ShellKeyboardGetText(), "ya");
    EXPECT_EQ(Poll(), Held({5, 6}));
    _iCadeSetActive(0);
    Type("x");
    EXPECT_EQ(ShellKeyboardGetText(), "yax");
}

TEST_F(CabinetBridgeTest, ANullTableIsRefused)
{
    iCadeUpdateState(nullptr);
    EXPECT_EQ(Poll(), Held({}));
}
