/*
 * Keeps track of which cabinet inputs the keys hold and merges them, with the first game
 * controller's, into a state passed in by the caller. Key events arrive through a pump observer
 * registered during static initialization and update one flag per input, while the controller is
 * polled anew at each merge. Both sources only set words to 1, so released inputs must already be
 * cleared in the state the caller passes.
 */
#include "Assets/Editor/NativeBridges/CabinetInputFeeds.h"

#include <SDL.h>

#include "Assets/Editor/NativeBridges/CabinetInputMap.h"
#include "Classes/EnginePlatform/GameControllers.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Input/SDLGameControllerSource.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
void ObserveInputEvent(const SDL_Event& event, void*)
{
    CabinetInputFeeds::Shared().OnInputEvent(event);
}

// The feeds watch the pump from the start, before any script asked for the table.
struct FeedRegistration
{
    FeedRegistration() { AddInputEventObserver(&ObserveInputEvent, nullptr); }
} g_Registration;

bool g_ObservingFocus = false;
} // namespace

CabinetInputFeeds& CabinetInputFeeds::Shared()
{
    static CabinetInputFeeds* feeds = NewObjectWithLabel<CabinetInputFeeds>(kMemInput);
    return *feeds;
}

CabinetInputFeeds::CabinetInputFeeds() = default;

void CabinetInputFeeds::OnInputEvent(const SDL_Event& event)
{
    // Keys held when the window loses the focus would never see their release.
    if (!g_ObservingFocus)
    {
        // Added with the first event of any type, ahead of the key filter below, so it is in place
        // before a key can be marked as held.
        g_ObservingFocus = true;
        GetDefaultNotificationCenter().AddObserver(kApplicationWillResignActiveNotification, nullptr,
                                                   [](const Notification&) { CabinetInputFeeds::Shared().ReleaseKeys(); });
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return;
    const int input = CabinetInputOfKey(event.key.keysym.sym);
    if (input >= 0)
        m_Keys[input] = event.type == SDL_KEYDOWN;
}

void CabinetInputFeeds::ReleaseKeys()
{
    for (bool& held : m_Keys)
        held = false;
}

void CabinetInputFeeds::AddHeldInputs(iCadePluginState& state)
{
    // The words are reached by index from this first field, so the state's UInt32 fields must lie
    // one after another in input order.
    UInt32* words = &state.iCadeJoystickUp;
    for (int input = 0; input < kiCadeWordCount; ++input)
        if (m_Keys[input])
            words[input] = 1;
    AddControllerInputs(words);
}

// The first controller in SDL's order; a second one is never read.
void CabinetInputFeeds::AddControllerInputs(UInt32* words)
{
    SDLGameControllerSource& controllers = GetPlatformGameControllers();
    // A failed probe leaves the flag false and is tried again at the next merge; a successful one
    // is not repeated.
    if (!m_Probed)
        m_Probed = controllers.Probe();
    if (!m_Probed || controllers.GetControllerCount() < 1)
        return;
    for (const CabinetControllerEntry& entry : kCabinetControllerButtons)
        if (controllers.IsButtonPressed(0, entry.sdlButton))
            words[entry.input] = 1;
    // SDL's y grows downwards.
    const float x = controllers.GetRawAxis(0, SDL_CONTROLLER_AXIS_LEFTX);
    const float y = controllers.GetRawAxis(0, SDL_CONTROLLER_AXIS_LEFTY);
    // The comparisons are strict, so a stick at exactly 0.5 holds nothing; a diagonal such as x
    // 0.8, y -0.8 sets words 0 and 1 together.
    if (y < -kCabinetStickThreshold)
        words[0] = 1;
    if (x > kCabinetStickThreshold)
        words[1] = 1;
    if (y > kCabinetStickThreshold)
        words[2] = 1;
    if (x < -kCabinetStickThreshold)
        words[3] = 1;
}
