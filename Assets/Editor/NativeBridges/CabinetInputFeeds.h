#pragma once
// The cabinet's two feeds beside the letter decoder, live whether or not the decoder is on: the keys
// of the cabinet map held now (kept from the key events the shell's input pump routes: pushed
// events never reach SDL's keyboard state) and the first game controller's buttons and left stick.
// Losing the window's focus (the application resigning active) releases every held key; a
// controller unplugged with a button held reads as released at once. Main thread only.

#include "Assets/Editor/NativeBridges/iCadeManager.h"

union SDL_Event;

class CabinetInputFeeds
{
public:
    // Made on the first call (its observers with it), never destroyed.
    static CabinetInputFeeds& Shared();

    // Sets the words of every input the keys or the controller hold now; leaves the others.
    void AddHeldInputs(iCadePluginState& state);

    void OnInputEvent(const SDL_Event& event);
    void ReleaseKeys();
    bool KeyHolds(int input) const { return input >= 0 && input < kiCadeWordCount && m_Keys[input]; }

private:
    CabinetInputFeeds();
    ~CabinetInputFeeds() = delete;
    template <class T, class... Arguments>
    friend T* NewObjectWithLabel(MemoryLabel label, Arguments&&... arguments);

    void AddControllerInputs(UInt32* words);

    bool m_Keys[kiCadeWordCount] = {};
    bool m_Probed = false;
};
