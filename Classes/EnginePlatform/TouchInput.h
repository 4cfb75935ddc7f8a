#pragma once
// The engine's table of the touches on the screen: 16 slots filled from the window system's
// touch events, closed once a frame, read by scripts, and turned into a simulated mouse and GUI
// mouse events. Main thread only.

#include <cstdint>

#include "Platform/Input/PlatformTouch.h"

struct InputEvent;

// The public part of a slot, as scripts receive it (the managed Touch value): 40 bytes.
struct TouchRecord
{
    int32_t fingerId;
    float positionX;
    float positionY;
    float rawPositionX;
    float rawPositionY;
    float positionDeltaX;
    float positionDeltaY;
    float timeDelta;
    int32_t tapCount;
    int32_t phase;
};
static_assert(sizeof(TouchRecord) == 40, "the managed Touch value is 40 bytes");

struct TouchSlot
{
    TouchRecord record;
    // The window system's touch the slot follows; 0 marks a free slot.
    uintptr_t nativeTouch;
    uint32_t frame;
    float timestamp;
    // 0, or the end phase of a touch that ended in the frame it began in.
    int32_t pendingEndPhase;
};

constexpr int kTouchSlotCount = 16;

// The game view: touches on redirected views, and touches without a view, are measured in it.
void SetTouchGameView(const PlatformView* view);

// Shell entries: all four file the changed touches the same way; the phase comes from each touch.
void EngineOnTouchesBegan(const PlatformTouchEvent& event);
void EngineOnTouchesMoved(const PlatformTouchEvent& event);
void EngineOnTouchesEnded(const PlatformTouchEvent& event);
void EngineOnTouchesCancelled(const PlatformTouchEvent& event);
// Mode 0 ignores the view's touches, mode 1 measures them in the game view.
void EngineSetTouchViewMode(const PlatformView* view, int mode);
void EngineRemoveTouchView(const PlatformView* view);
void RegisterTouchView(const PlatformView* view, int mode);
void UnregisterTouchView(const PlatformView* view);

// A view over the game view that takes the touches that land on it, as the window system gives a
// touch to the view under it (the promo button). A touch that begins on a responder is the
// responder's until it ends or is cancelled and never reaches the game; it is told the start and
// the end (not a cancel). Responders are asked in the order added; not owned.
class TouchResponder
{
public:
    virtual bool TouchLandsOn(const PlatformTouch& touch) const = 0;
    virtual void TouchBegan(const PlatformTouch& touch) = 0;
    virtual void TouchEnded(const PlatformTouch& touch) = 0;

protected:
    ~TouchResponder() = default;
};
void AddTouchResponder(TouchResponder* responder);
// Its touches are forgotten: their rest reaches no one.
void RemoveTouchResponder(TouchResponder* responder);

void InitTouchInput();
void ResetTouches();
void ProcessTouchEvent(const PlatformTouchEvent& event);
// Closes the frame, simulates the mouse and reads the game controllers.
void AdvanceTouchFrame();
void SimulateMouseWithTouches();
// A GUI event at the simulated mouse: its position in GUI coordinates (y down), its delta, pressure
// 1 and the highest tap count of the live touches as the click count.
void InitMouseEventFromTouches(InputEvent& event);

uint32_t GetActiveTouchCount();
bool GetTouch(unsigned index, TouchRecord& record);
uint32_t GetLiveTouchCount();
uint32_t GetTouchInputFrame();
// From a view's points (origin top left) to screen pixels (origin bottom left).
void ViewPointToScreen(float x, float y, const PlatformView& view, float& screenX, float& screenY);
