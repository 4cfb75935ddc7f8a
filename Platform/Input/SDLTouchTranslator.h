#pragma once
// SDL's finger and mouse events as touch events on one view: each finger is a touch for as long
// as it is down, and the left mouse button is finger 0 with SDL's click count as its tap count.
// Finger positions are normalised by SDL and scaled to the view; mouse positions are window points.
// With a window pointer, the window's own events are mapped from its coordinates through the
// picture it shows (see WindowPointer.h).

#include <cstdint>
#include <vector>

#include "Platform/Input/PlatformTouch.h"

class WindowPointer;
union SDL_Event;

class SDLTouchTranslator
{
public:
    using Handler = void (*)(const PlatformTouchEvent& event, void* userData);

    SDLTouchTranslator(const PlatformView& view, Handler handler, void* userData)
        : m_View(view), m_Handler(handler), m_UserData(userData)
    {
    }

    // True when the event was a finger or mouse-button event this translator used.
    bool HandleEvent(const SDL_Event& event);

    // Not owned; null: every position is taken as window points.
    void SetWindowPointer(const WindowPointer* pointer) { m_Pointer = pointer; }
    // A mouse position of an event from the window `windowID` in window points.
    void MouseInWindowPoints(uint32_t windowID, float x, float y, float& pointX, float& pointY) const;

    // The identity the mouse's touch carries; finger identities never take it.
    static constexpr uintptr_t kMouseTouchIdentity = 1;

private:
    struct Active
    {
        uintptr_t identity;
        int64_t finger;
        float x, y;
        int taps;
    };
    void Deliver(PlatformTouch touch);
    Active* Find(uintptr_t identity);
    uintptr_t FingerIdentity(int64_t finger);

    void FingerInWindowPoints(uint32_t windowID, float fractionX, float fractionY, float& pointX, float& pointY) const;

    const PlatformView& m_View;
    const WindowPointer* m_Pointer = nullptr;
    Handler m_Handler;
    void* m_UserData;
    std::vector<Active> m_Active;
    uintptr_t m_NextIdentity = 2;
};
