#pragma once
// A scripted touch screen for tests: touches go down, move and lift by identity, singly or several
// in one event; each event carries the identities of every touch still held (or, for a lost
// touch, every one but it) and goes to the handler at once.

#include <cstdint>
#include <vector>

#include "Platform/Input/PlatformTouch.h"

class FakeTouchScreen
{
public:
    using Handler = void (*)(const PlatformTouchEvent& event);

    explicit FakeTouchScreen(Handler handler) : m_Handler(handler) {}

    struct Change
    {
        uintptr_t identity;
        int phase;
        float x, y;
        double timestamp;
        int tapCount = 1;
        const PlatformView* view = nullptr;
    };

    void Began(uintptr_t identity, float x, float y, double timestamp, const PlatformView* view = nullptr,
               int taps = 1)
    {
        Send({Change{identity, kTouchBegan, x, y, timestamp, taps, view}});
    }
    void Moved(uintptr_t identity, float x, float y, double timestamp)
    {
        Send({Change{identity, kTouchMoved, x, y, timestamp, TapsOf(identity), ViewOf(identity)}});
    }
    void Ended(uintptr_t identity, double timestamp)
    {
        const Held* held = Find(identity);
        Send({Change{identity, kTouchEnded, held ? held->x : 0.0f, held ? held->y : 0.0f, timestamp, TapsOf(identity),
                     ViewOf(identity)}});
    }
    // The window system forgets a touch without telling: the next event leaves it out.
    void Lose(uintptr_t identity)
    {
        for (size_t i = 0; i < m_Held.size(); ++i)
            if (m_Held[i].identity == identity)
                m_Held.erase(m_Held.begin() + (long)i);
    }

    // One event changing several touches; locations are window points.
    void Send(const std::vector<Change>& changes)
    {
        std::vector<PlatformTouch> touches;
        for (const Change& change : changes)
        {
            Held* held = Find(change.identity);
            if (!held)
            {
                m_Held.push_back(Held{change.identity, change.x, change.y, change.tapCount, change.view});
                held = &m_Held.back();
            }
            PlatformTouch touch;
            touch.identity = change.identity;
            touch.phase = change.phase;
            touch.windowX = change.x;
            touch.windowY = change.y;
            touch.previousWindowX = change.phase == kTouchBegan ? change.x : held->x;
            touch.previousWindowY = change.phase == kTouchBegan ? change.y : held->y;
            touch.timestamp = change.timestamp;
            touch.tapCount = change.tapCount;
            touch.view = change.view;
            held->x = change.x;
            held->y = change.y;
            touches.push_back(touch);
        }
        std::vector<uintptr_t> all;
        for (const Held& held : m_Held)
            all.push_back(held.identity);
        for (const Change& change : changes)
            if (change.phase == kTouchEnded || change.phase == kTouchCancelled)
                Lose(change.identity);
        PlatformTouchEvent event;
        event.changed = touches.data();
        event.changedCount = (int)touches.size();
        event.allTouches = all.data();
        event.allCount = (int)all.size();
        m_Handler(event);
    }

private:
    struct Held
    {
        uintptr_t identity;
        float x, y;
        int taps;
        const PlatformView* view;
    };
    Held* Find(uintptr_t identity)
    {
        for (Held& held : m_Held)
            if (held.identity == identity)
                return &held;
        return nullptr;
    }
    int TapsOf(uintptr_t identity)
    {
        const Held* held = Find(identity);
        return held ? held->taps : 1;
    }
    const PlatformView* ViewOf(uintptr_t identity)
    {
        const Held* held = Find(identity);
        return held ? held->view : nullptr;
    }

    Handler m_Handler;
    std::vector<Held> m_Held;
};
