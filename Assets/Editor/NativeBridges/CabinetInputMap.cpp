/*
 * Holds the two tables that turn SDL key codes and SDL controller buttons into the same input
 * numbers, 0 to 11, together with the look-up for keys.
 */
#include "Assets/Editor/NativeBridges/CabinetInputMap.h"

#include <SDL.h>

const CabinetKeyEntry kCabinetKeys[12] = {
    {SDLK_UP, 0, "Up"},
    {SDLK_RIGHT, 1, "Right"},
    {SDLK_DOWN, 2, "Down"},
    {SDLK_LEFT, 3, "Left"},
    {SDLK_LCTRL, 4, "Left Ctrl"},
    {SDLK_LALT, 5, "Left Alt"},
    {SDLK_SPACE, 6, "Space"},
    {SDLK_LSHIFT, 7, "Left Shift"},
    {SDLK_RCTRL, 8, "Right Ctrl"},
    {SDLK_RSHIFT, 9, "Right Shift"},
    {SDLK_5, 10, "5"},
    {SDLK_ESCAPE, 11, "Escape"},
};

const CabinetControllerEntry kCabinetControllerButtons[12] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, "dpup"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, "dpright"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2, "dpdown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 3, "dpleft"},
    {SDL_CONTROLLER_BUTTON_A, 4, "a"},
    {SDL_CONTROLLER_BUTTON_B, 5, "b"},
    {SDL_CONTROLLER_BUTTON_X, 6, "x"},
    {SDL_CONTROLLER_BUTTON_Y, 7, "y"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8, "leftshoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9, "rightshoulder"},
    {SDL_CONTROLLER_BUTTON_BACK, 10, "back"},
    {SDL_CONTROLLER_BUTTON_START, 11, "start"},
};

// Scans from the top and returns the first match: SDLK_SPACE gives 6. A key outside the table
// gives -1, so the result must be tested before it is used as an index.
int CabinetInputOfKey(int sdlKey)
{
    for (const CabinetKeyEntry& entry : kCabinetKeys)
        if (entry.sdlKey == sdlKey)
            return entry.input;
    return -1;
}
