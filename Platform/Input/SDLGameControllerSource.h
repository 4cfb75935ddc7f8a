#pragma once
// Game controllers through SDL's game-controller subsystem: every joystick SDL maps as a game
// controller, in SDL's device order. START is the pause button; its presses arrive as events,
// which the input pump hands over, so that two presses between two frames are both seen.

#include <vector>

#include "Platform/Input/GameControllerSource.h"

struct _SDL_GameController;
union SDL_Event;

class SDLGameControllerSource final : public GameControllerSource
{
public:
    SDLGameControllerSource() = default;
    ~SDLGameControllerSource() override;
    SDLGameControllerSource(const SDLGameControllerSource&) = delete;
    SDLGameControllerSource& operator=(const SDLGameControllerSource&) = delete;

    bool Probe() override;
    // Brings SDL's controller state and the list up to date.
    int GetControllerCount() override;
    bool GetControllerState(int index, GameControllerState& state) override;
    bool HasPauseHandler(int index) override;
    void SetPauseHandler(int index, PauseHandler handler) override;

    // One button or axis of the controller at the index (SDL's button and axis numbers; axes as SDL
    // orients them, -1..1); false and 0 for no such controller or one that was unplugged.
    bool IsButtonPressed(int index, int sdlButton);
    float GetRawAxis(int index, int sdlAxis);

    // Controller button events from the input pump.
    void HandleEvent(const SDL_Event& event);

private:
    struct Controller
    {
        _SDL_GameController* handle;
        int instanceID;
        PauseHandler pauseHandler;
    };
    void RefreshList();
    int IndexOfInstance(int instanceID) const;

    bool m_Started = false;
    std::vector<Controller> m_Controllers;
};
