/*
 * Turns SDL finger and left-button events into touches with a stable identity, a phase, and
 * current and previous positions. HandleEvent picks the identity and maps the position, then
 * Deliver updates the list of touches that are down and calls the handler. That list, m_Active, is
 * the shared state: it links SDL finger IDs to identities, supplies previous positions and decides
 * whether a move or lift belongs to a known touch.
 */
#include "Platform/Input/SDLTouchTranslator.h"

#include <SDL.h>

#include "Platform/Input/WindowPointer.h"

void SDLTouchTranslator::MouseInWindowPoints(uint32_t windowID, float x, float y, float& pointX, float& pointY) const
{
    // Without a pointer, or for another window or window 0, the position is already in window
    // points and passes through unchanged.
    if (m_Pointer == nullptr || windowID == 0 || windowID != m_Pointer->PointerWindowID())
    {
        pointX = x;
        pointY = y;
        return;
    }
    m_Pointer->WindowToView(x, y, m_View.width, m_View.height, pointX, pointY);
    // WindowToView measures from the view's own corner, so the view's origin is added to get
    // window points.
    pointX += m_View.originX;
    pointY += m_View.originY;
}

void SDLTouchTranslator::FingerInWindowPoints(uint32_t windowID, float fractionX, float fractionY, float& pointX,
                                              float& pointY) const
{
    if (m_Pointer == nullptr || windowID == 0 || windowID != m_Pointer->PointerWindowID())
    {
        // The fraction is scaled to the view here: with origin 10 and width 200, a fraction of 0.5
        // gives 110.
        pointX = m_View.originX + fractionX * m_View.width;
        pointY = m_View.originY + fractionY * m_View.height;
        return;
    }
    float width = 0.0f, height = 0.0f;
    m_Pointer->PointerWindowSize(width, height);
    // Fractions of the mapped window first become window coordinates, then take the mouse's path,
    // so a finger and the mouse at the same spot agree.
    MouseInWindowPoints(windowID, fractionX * width, fractionY * height, pointX, pointY);
}

// The pointer leads into m_Active and is valid only until an entry is added or removed.
SDLTouchTranslator::Active* SDLTouchTranslator::Find(uintptr_t identity)
{
    for (Active& active : m_Active)
        if (active.identity == identity)
            return &active;
    return nullptr;
}

uintptr_t SDLTouchTranslator::FingerIdentity(int64_t finger)
{
    // The mouse's entry stores finger 0, so it is skipped; otherwise an SDL finger with ID 0 would
    // be taken for the mouse. A result of 0 means the finger is not down.
    for (Active& active : m_Active)
        if (active.identity != kMouseTouchIdentity && active.finger == finger)
            return active.identity;
    return 0;
}

// Takes the touch by value because it fills in the previous position before passing it on.
void SDLTouchTranslator::Deliver(PlatformTouch touch)
{
    Active* active = Find(touch.identity);
    if (touch.phase == kTouchBegan)
    {
        if (!active)
        {
            // Reached by the mouse; HandleEvent adds fingers beforehand, as the SDL finger ID is
            // not known here.
            m_Active.push_back(Active{touch.identity, 0, touch.windowX, touch.windowY, touch.tapCount});
            active = &m_Active.back();
        }
        // A new touch has not moved yet, so its previous position equals its current one.
        touch.previousWindowX = touch.windowX;
        touch.previousWindowY = touch.windowY;
    }
    else if (!active)
    {
        return; // a move or lift of something that never went down here
    }
    else
    {
        touch.previousWindowX = active->x;
        touch.previousWindowY = active->y;
    }
    active->x = touch.windowX;
    active->y = touch.windowY;

    // Collected before the removal below, so an ending touch is still among allTouches in its last
    // event.
    std::vector<uintptr_t> all;
    all.reserve(m_Active.size());
    for (const Active& each : m_Active)
        all.push_back(each.identity);
    if (touch.phase == kTouchEnded || touch.phase == kTouchCancelled)
    {
        for (size_t i = 0; i < m_Active.size(); ++i)
            if (m_Active[i].identity == touch.identity)
            {
                m_Active.erase(m_Active.begin() + (long)i);
                break;
            }
    }
    PlatformTouchEvent event;
    event.changed = &touch;
    event.changedCount = 1;
    event.allTouches = all.data();
    event.allCount = (int)all.size();
    // The event points at locals of this call, so the handler must copy whatever it wants to keep.
    // An ended touch has already left m_Active by now.
    m_Handler(event, m_UserData);
}

bool SDLTouchTranslator::HandleEvent(const SDL_Event& event)
{
    PlatformTouch touch;
    touch.view = &m_View;
    switch (event.type)
    {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            uintptr_t identity = FingerIdentity((int64_t)event.tfinger.fingerId);
            // Identities count up from 2, clear of the 0 for none and the mouse's 1, and are not
            // reused when SDL reuses a finger ID.
            if (event.type == SDL_FINGERDOWN && identity == 0)
                identity = m_NextIdentity++;
            // A move or lift of an unknown finger is claimed but not delivered.
            if (identity == 0)
                return true;
            touch.identity = identity;
            touch.phase = event.type == SDL_FINGERDOWN ? kTouchBegan : event.type == SDL_FINGERUP ? kTouchEnded
                                                                                                 : kTouchMoved;
            FingerInWindowPoints(event.tfinger.windowID, event.tfinger.x, event.tfinger.y, touch.windowX, touch.windowY);
            touch.timestamp = (double)event.tfinger.timestamp / 1000.0;
            touch.tapCount = 1;
            if (event.type == SDL_FINGERDOWN && !Find(identity))
            {
                m_Active.push_back(Active{identity, (int64_t)event.tfinger.fingerId, touch.windowX, touch.windowY, 1});
            }
            Deliver(touch);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also send mouse events for their fingers; those are handled above.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            touch.identity = kMouseTouchIdentity;
            touch.phase = event.type == SDL_MOUSEBUTTONDOWN ? kTouchBegan : kTouchEnded;
            MouseInWindowPoints(event.button.windowID, (float)event.button.x, (float)event.button.y, touch.windowX,
                                touch.windowY);
            touch.timestamp = (double)event.button.timestamp / 1000.0;
            // SDL's click count, so the second press of a double click carries 2.
            touch.tapCount = event.button.clicks;
            Deliver(touch);
            return true;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is not a touch, so it is left for others to
            // read.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !Find(kMouseTouchIdentity))
                return false;
            touch.identity = kMouseTouchIdentity;
            touch.phase = kTouchMoved;
            MouseInWindowPoints(event.motion.windowID, (float)event.motion.x, (float)event.motion.y, touch.windowX,
                                touch.windowY);
            touch.timestamp = (double)event.motion.timestamp / 1000.0;
            // A drag keeps the click count of the press that started it.
            touch.tapCount = Find(kMouseTouchIdentity)->taps;
            Deliver(touch);
            return true;
        default:
            return false;
    }
}
