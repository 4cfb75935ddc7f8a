/*
 * Keeps a list of open SDL controllers and answers state queries by position in that list. Probe
 * has to succeed first, since GetControllerCount returns 0 until the subsystem is started.
 * GetControllerCount is also what refreshes SDL's state and rebuilds the list, so the indices the
 * other methods take refer to its latest call. Pause presses take a separate path: HandleEvent
 * looks up the controller by SDL's instance ID and calls the handler stored with it.
 */
#include "Platform/Input/SDLGameControllerSource.h"

#include <SDL.h>

namespace
{
bool Pressed(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}

// Each half is divided by its own limit because Sint16 reaches one step further below zero: -32768
// gives exactly -1, 32767 exactly 1, and -16384 gives -0.5.
float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    const Sint16 value = SDL_GameControllerGetAxis(controller, axis);
    // -32768..32767 onto -1..1; the platform's stick values are symmetric.
    return value < 0 ? (float)value / 32768.0f : (float)value / 32767.0f;
}
} // namespace

SDLGameControllerSource::~SDLGameControllerSource()
{
    // Handles are closed while the subsystem still runs. It is quit only if Probe started it,
    // because SDL counts starts and quits per subsystem.
    for (Controller& controller : m_Controllers)
        SDL_GameControllerClose(controller.handle);
    if (m_Started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SDLGameControllerSource::Probe()
{
    // Repeated calls start the subsystem once; after a failure m_Started stays false, so the next
    // call tries again.
    if (!m_Started)
        m_Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return m_Started;
}

int SDLGameControllerSource::GetControllerCount()
{
    if (!m_Started)
        return 0;
    SDL_GameControllerUpdate();
    // The list may be reordered or shortened here, so an index held from before this call can mean
    // another controller or none.
    RefreshList();
    return (int)m_Controllers.size();
}

// Builds a new list in device order, carrying over entries whose instance ID is already known so
// that their open handle and pause handler survive. A device index shifts as controllers come and
// go; the instance ID does not, which is why it is the key.
void SDLGameControllerSource::RefreshList()
{
    std::vector<Controller> list;
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
    {
        if (!SDL_IsGameController(device))
            continue;
        const int instanceID = (int)SDL_JoystickGetDeviceInstanceID(device);
        const int known = IndexOfInstance(instanceID);
        if (known >= 0)
        {
            list.push_back(m_Controllers[(size_t)known]);
            // The handle now belongs to the new list. Clearing it here keeps the loop below from
            // closing a controller still in use.
            m_Controllers[(size_t)known].handle = nullptr;
            continue;
        }
        // A device that fails to open is left out and is tried again on the next refresh.
        if (SDL_GameController* handle = SDL_GameControllerOpen(device))
            list.push_back(Controller{handle, instanceID, nullptr});
    }
    // Entries that still have a handle were not matched to a present device, so they were
    // unplugged.
    for (Controller& gone : m_Controllers)
        if (gone.handle)
            SDL_GameControllerClose(gone.handle);
    m_Controllers.swap(list);
}

int SDLGameControllerSource::IndexOfInstance(int instanceID) const
{
    for (size_t i = 0; i < m_Controllers.size(); ++i)
        if (m_Controllers[i].instanceID == instanceID)
            return (int)i;
    return -1;
}

bool SDLGameControllerSource::GetControllerState(int index, GameControllerState& state)
{
    if (index < 0 || index >= (int)m_Controllers.size())
        return false;
    SDL_GameController* controller = m_Controllers[(size_t)index].handle;
    // The list can be older than an unplugging, so attachment is checked on each read.
    if (!controller || !SDL_GameControllerGetAttached(controller))
        return false;
    // Resets what an earlier read left in the caller's object; the sticks and triggers are not
    // written below unless the controller is extended.
    state = GameControllerState();
    // Extended means both sticks and both triggers exist; one missing axis is enough to make it
    // false.
    state.extended = SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) &&
                     SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_LEFTY) &&
                     SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX) &&
                     SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY) &&
                     SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) &&
                     SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.padUp = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.padRight = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    state.padDown = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.padLeft = Pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    // The pad as axes: right and up positive, like a stick.
    state.padX = (state.padRight ? 1.0f : 0.0f) - (state.padLeft ? 1.0f : 0.0f);
    // Opposite directions held together cancel out: up and down give 1 - 1 = 0.
    state.padY = (state.padUp ? 1.0f : 0.0f) - (state.padDown ? 1.0f : 0.0f);
    state.buttonA = Pressed(controller, SDL_CONTROLLER_BUTTON_A);
    state.buttonB = Pressed(controller, SDL_CONTROLLER_BUTTON_B);
    state.buttonX = Pressed(controller, SDL_CONTROLLER_BUTTON_X);
    state.buttonY = Pressed(controller, SDL_CONTROLLER_BUTTON_Y);
    state.leftShoulder = Pressed(controller, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    state.rightShoulder = Pressed(controller, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    if (state.extended)
    {
        // SDL's y axes grow downwards; the platform's sticks grow upwards.
        state.leftStickX = Axis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        state.leftStickY = -Axis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        state.rightStickX = Axis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
        state.rightStickY = -Axis(controller, SDL_CONTROLLER_AXIS_RIGHTY);
        // A trigger counts as pressed past half way.
        state.leftTrigger = Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f;
        // The comparison is strict: a raw value of 16384 gives about 0.50002 and counts as
        // pressed, 16383 gives about 0.49998 and does not.
        state.rightTrigger = Axis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
    }
    return true;
}

bool SDLGameControllerSource::IsButtonPressed(int index, int sdlButton)
{
    if (index < 0 || index >= (int)m_Controllers.size())
        return false;
    SDL_GameController* controller = m_Controllers[(size_t)index].handle;
    if (!controller || !SDL_GameControllerGetAttached(controller))
        return false;
    return Pressed(controller, (SDL_GameControllerButton)sdlButton);
}

float SDLGameControllerSource::GetRawAxis(int index, int sdlAxis)
{
    if (index < 0 || index >= (int)m_Controllers.size())
        return 0.0f;
    SDL_GameController* controller = m_Controllers[(size_t)index].handle;
    if (!controller || !SDL_GameControllerGetAttached(controller))
        return 0.0f;
    return Axis(controller, (SDL_GameControllerAxis)sdlAxis);
}

bool SDLGameControllerSource::HasPauseHandler(int index)
{
    return index >= 0 && index < (int)m_Controllers.size() && m_Controllers[(size_t)index].pauseHandler;
}

// The handler is stored with the controller, not the index, so it follows the controller when the
// list is reordered. An index out of range is ignored.
void SDLGameControllerSource::SetPauseHandler(int index, PauseHandler handler)
{
    if (index >= 0 && index < (int)m_Controllers.size())
        m_Controllers[(size_t)index].pauseHandler = handler;
}

void SDLGameControllerSource::HandleEvent(const SDL_Event& event)
{
    if (event.type != SDL_CONTROLLERBUTTONDOWN || event.cbutton.button != SDL_CONTROLLER_BUTTON_START)
        return;
    // A controller that no refresh has listed yet gives -1, and its press is dropped.
    const int index = IndexOfInstance((int)event.cbutton.which);
    if (index >= 0 && m_Controllers[(size_t)index].pauseHandler)
        m_Controllers[(size_t)index].pauseHandler(index);
}
