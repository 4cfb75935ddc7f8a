/*
 * Files platform touch events into a fixed table of slots and turns that table into a simulated
 * mouse once per frame. ProcessTouchEvent frees slots finished in earlier frames, splits the
 * changed touches between responders and the table, and cancels tracked touches the event no
 * longer lists. Slots are stamped with the open frame's number; AdvanceTouchFrame carries the
 * quiet ones over and steps the counter, after which GetTouch and the mouse read the slots of the
 * frame just closed. The table and the responder lists are plain globals without locking, so calls
 * must not overlap across threads.
 */
#include "Classes/EnginePlatform/TouchInput.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Classes/EnginePlatform/GUIEventPush.h"
#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/EnginePlatform/GameControllers.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
// Small ordered sets of view identities.
struct ViewSet
{
    static constexpr int kCapacity = 32;
    const PlatformView* views[kCapacity] = {};
    int count = 0;

    bool Contains(const PlatformView* view) const
    {
        for (int i = 0; i < count; ++i)
            if (views[i] == view)
                return true;
        return false;
    }
    void Insert(const PlatformView* view)
    {
        // A view already present, or one arriving when all 32 places are taken, is not added.
        if (!Contains(view) && count < kCapacity)
            views[count++] = view;
    }
    void Remove(const PlatformView* view)
    {
        for (int i = 0; i < count; ++i)
        {
            if (views[i] != view)
                continue;
            // Closes the gap and keeps the order: removing index 1 of 4 moves the last 2 pointers
            // down.
            memmove(&views[i], &views[i + 1], sizeof(views[0]) * (size_t)(count - i - 1));
            --count;
            return;
        }
    }
};

struct TouchTable
{
    TouchSlot slots[kTouchSlotCount] = {};
    // The frame still collecting events. A slot stamped one less belongs to the last closed frame,
    // which is the one readers see.
    uint32_t frame = 0;
    ViewSet ignored;
    ViewSet redirected;
    const PlatformView* gameView = nullptr;
    // The simulated mouse.
    uint32_t previousLiveCount = 0;
    // The mean position at the last frame that had touches. It outlives them, so the next touch's
    // mouse delta is measured from there.
    float lastMeanX = 0.0f;
    float lastMeanY = 0.0f;
    // Button states as last queued to the GUI, compared with the new ones to find presses,
    // releases and drags.
    bool previousButton[2] = {false, false};
};

TouchTable g_Touches;

// Ties a touch to the responder it began on, so later phases reach that responder wherever the
// finger has moved.
struct ResponderTouch
{
    uintptr_t identity;
    TouchResponder* responder;
};

std::vector<TouchResponder*> g_Responders;
std::vector<ResponderTouch> g_ResponderTouches;

// The responder the touch is, or becomes, the property of; null for the game's.
TouchResponder* ResponderFor(const PlatformTouch& touch)
{
    for (size_t i = 0; i < g_ResponderTouches.size(); ++i)
    {
        if (g_ResponderTouches[i].identity != touch.identity)
            continue;
        TouchResponder* owner = g_ResponderTouches[i].responder;
        // A begin under an identity still on file is a new touch: the old tie is dropped and the
        // responders are asked again.
        if (touch.phase == kTouchBegan)
            g_ResponderTouches.erase(g_ResponderTouches.begin() + (long)i);
        else
            return owner;
        break;
    }
    // Ownership is decided at the begin only, so a game touch sliding over a responder stays the
    // game's.
    if (touch.phase != kTouchBegan)
        return nullptr;
    // Responders are asked in the order they were added, and the first to accept takes the touch.
    for (TouchResponder* responder : g_Responders)
        if (responder->TouchLandsOn(touch))
        {
            g_ResponderTouches.push_back({touch.identity, responder});
            return responder;
        }
    return nullptr;
}

// The line the stale-touch error has always been reported at.
constexpr int kStaleTouchLine = 311;
constexpr int kIgnoreEventType = 11;

bool IsFinished(int phase)
{
    return phase == kTouchEnded || phase == kTouchCancelled;
}

bool HasPendingEnd(const TouchSlot& slot)
{
    // Zero, the value ResetSlotForFrame stores, means that no end is waiting.
    return IsFinished(slot.pendingEndPhase);
}

void ResetSlots()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        TouchSlot& slot = g_Touches.slots[i];
        slot = TouchSlot{};
        // The finger id is the slot's index, so it is reused once the slot is taken again.
        slot.record.fingerId = i;
        slot.record.phase = kTouchCancelled;
    }
}

void ResetSlotForFrame(TouchSlot& slot, int phase)
{
    // Clears what ApplyTouch adds up over a frame. The identity, timestamp and frame stamp stay,
    // because the caller still needs them.
    slot.record.positionDeltaX = 0.0f;
    slot.record.positionDeltaY = 0.0f;
    slot.record.timeDelta = 0.0f;
    slot.record.tapCount = 0;
    slot.record.phase = phase;
    slot.pendingEndPhase = 0;
}

TouchSlot* FindOpenSlot(uintptr_t touch, uint32_t frame)
{
    for (TouchSlot& slot : g_Touches.slots)
    {
        // A slot whose end is waiting already belongs to a finished tap. A new touch with the same
        // identity must take another slot, or the first tap's end would be lost.
        if (slot.nativeTouch != touch || HasPendingEnd(slot))
            continue;
        // The same holds for a touch that finished in this very frame; older finished slots were
        // freed before ProcessTouchEvent got here.
        if (slot.frame == frame && IsFinished(slot.record.phase))
            continue;
        return &slot;
    }
    return nullptr;
}

TouchSlot* TakeFreeSlot(uintptr_t touch)
{
    for (TouchSlot& slot : g_Touches.slots)
    {
        // Scanning from the front gives a new touch the lowest free finger id. With every slot
        // taken the result is null and ApplyTouch drops the touch.
        if (slot.nativeTouch == 0)
        {
            slot.nativeTouch = touch;
            return &slot;
        }
    }
    return nullptr;
}

bool Contains(const PlatformTouchEvent& event, uintptr_t touch)
{
    for (int i = 0; i < event.allCount; ++i)
        if (event.allTouches[i] == touch)
            return true;
    return false;
}

// The window system may hand over any float: what is not finite counts as the view's origin, so
// that no NaN or infinity reaches the positions or the simulated mouse.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

float ScreenWidth()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen ? (float)screen->GetWidth() : 0.0f;
}

float ScreenHeight()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen ? (float)screen->GetHeight() : 0.0f;
}

void ApplyTouch(const PlatformTouch& touch, uint32_t frame)
{
    if (touch.identity == 0)
        return;
    const PlatformView* touchView = touch.view ? touch.view : g_Touches.gameView;
    // Checked before a slot is looked up, so a touch in an ignored view never occupies one.
    if (touch.view && g_Touches.ignored.Contains(touch.view))
        return;
    // Picks the view whose points the touch is measured in. With a banner starting 100 points
    // down, a touch at window y 110 is 110 when the banner is redirected to the game view and 10
    // when it is not.
    const PlatformView* view =
        touch.view && g_Touches.redirected.Contains(touch.view) ? g_Touches.gameView : touchView;
    if (!view)
        return;

    // A touch without an open slot gets one whatever its phase, so a move whose begin was not
    // filed is still tracked.
    TouchSlot* slot = FindOpenSlot(touch.identity, frame);
    if (!slot)
        slot = TakeFreeSlot(touch.identity);
    if (!slot)
        return;

    const int phase = touch.phase;
    if (phase == kTouchBegan)
    {
        // Restarting the clock here leaves a gap of zero further down, apart from float rounding,
        // instead of time since the slot's previous touch.
        slot->timestamp = (float)touch.timestamp;
        ResetSlotForFrame(*slot, phase);
    }
    else if (slot->frame < frame)
    {
        // First event for this slot in the open frame: last frame's sums are cleared before this
        // one's are added.
        ResetSlotForFrame(*slot, phase);
    }
    else if (IsFinished(phase))
    {
        // Begin and end in one frame: the begin stays visible and the end waits. Begun and lifted
        // in frame 5, the touch reads as began when 5 closes and as ended when 6 closes.
        if (slot->record.phase == kTouchBegan)
            slot->pendingEndPhase = phase;
        else
            slot->record.phase = phase;
    }
    else if (phase == kTouchMoved && slot->record.phase == kTouchStationary)
    {
        // Only a stationary record turns into a moved one; a touch that began this frame keeps
        // reporting its begin.
        slot->record.phase = kTouchMoved;
    }

    float x, y, previousX, previousY;
    WindowPointInView(*view, Finite(touch.windowX), Finite(touch.windowY), x, y);
    WindowPointInView(*view, Finite(touch.previousWindowX), Finite(touch.previousWindowY), previousX, previousY);
    float screenX, screenY, previousScreenX, previousScreenY;
    ViewPointToScreen(x, y, *view, screenX, screenY);
    ViewPointToScreen(previousX, previousY, *view, previousScreenX, previousScreenY);
    slot->record.positionX = screenX;
    slot->record.positionY = screenY;
    slot->record.rawPositionX = x;
    slot->record.rawPositionY = y;
    // Deltas add up over the frame's events. On a 320 point wide view shown 640 pixels wide,
    // moving from x 80 to 90 adds 20 pixels.
    slot->record.positionDeltaX += screenX - previousScreenX;
    slot->record.positionDeltaY += screenY - previousScreenY;
    slot->record.tapCount = touch.tapCount;

    const double timestamp = std::isfinite(touch.timestamp) ? touch.timestamp : 0.0;
    const double gap = timestamp - (double)slot->timestamp;
    // Gaps add up too: a begin at 10.0 with moves at 10.25 and 10.75 in a later frame gives 0.25 +
    // 0.5 = 0.75. A clock that runs backwards, or a NaN left by the begin, adds nothing.
    double timeDelta = (double)slot->record.timeDelta + (gap > 0.0 ? gap : 0.0);
    slot->record.timeDelta = (float)(timeDelta > 0.0 ? timeDelta : 0.0);
    // Stamping the slot with the open frame keeps AdvanceTouchFrame from marking it stationary.
    slot->frame = frame;
    slot->timestamp = (float)(timestamp > 0.0 ? timestamp : 0.0);
}

} // namespace

void InitMouseEventFromTouches(InputEvent& event)
{
    event = InputEvent();
    InputManager* input = GetInputManager();
    const float* position = input ? input->GetMousePosition() : nullptr;
    const float* delta = input ? input->GetMouseDelta() : nullptr;
    event.mousePositionX = position ? position[0] : 0.0f;
    // The input manager counts y from the bottom and GUI events from the top: 760 on a 960 pixel
    // screen becomes 200.
    event.mousePositionY = ScreenHeight() - (position ? position[1] : 0.0f);
    event.deltaX = delta ? delta[0] : 0.0f;
    event.deltaY = delta ? delta[1] : 0.0f;
    event.pressure = 1.0f;
    // One is the floor and the highest tap count found below raises it. When the last finger has
    // lifted no touch is live, so its release reports one click.
    event.clickCount = 1;
    const uint32_t live = GetLiveTouchCount();
    TouchRecord record;
    for (uint32_t i = 0; i < live && GetTouch(i, record); ++i)
        if (record.tapCount > event.clickCount)
            event.clickCount = record.tapCount;
}

namespace
{
void QueueMouseButtonEvent(int button, bool down)
{
    InputEvent event;
    InitMouseEventFromTouches(event);
    event.button = button;
    // Type 0 is a press and type 1 a release.
    event.type = down ? 0 : 1;
    PushGUIEvent(event);
    if (down)
        return;
    // A release far outside every control, so that nothing under the lifted finger stays hot.
    InputEvent release;
    release.type = 1;
    release.mousePositionX = FLT_MAX;
    release.mousePositionY = FLT_MAX;
    PushGUIEvent(release);
}

void QueueMouseEvents(bool button0, bool button1)
{
    bool* previous = g_Touches.previousButton;
    InputManager* input = GetInputManager();
    const float* delta = input ? input->GetMouseDelta() : nullptr;
    // The squared length is compared, so movement of up to about 0.001 pixel queues nothing.
    if (delta && delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2] > 0.000001f)
    {
        InputEvent event;
        InitMouseEventFromTouches(event);
        event.type = 2;
        event.button = 0;
        // A drag needs the button down in this frame and the one before. In the frame of a press
        // the pointer therefore sends a plain move (type 2) first and the press after it.
        if (button0 && previous[0])
            event.type = 3;
        // With both buttons held, the one drag event carries button 1.
        if (button1 && previous[1])
        {
            event.type = 3;
            event.button = 1;
        }
        PushGUIEvent(event);
    }
    const bool buttons[2] = {button0, button1};
    for (int i = 0; i < 2; ++i)
    {
        if (buttons[i] == previous[i])
            continue;
        QueueMouseButtonEvent(i, buttons[i]);
        // Updated only after the drag test above, which needs last frame's state.
        previous[i] = buttons[i];
    }
}
} // namespace

void SetTouchGameView(const PlatformView* view)
{
    g_Touches.gameView = view;
}

void EngineOnTouchesBegan(const PlatformTouchEvent& event)
{
    ProcessTouchEvent(event);
}

void EngineOnTouchesMoved(const PlatformTouchEvent& event)
{
    ProcessTouchEvent(event);
}

void EngineOnTouchesEnded(const PlatformTouchEvent& event)
{
    ProcessTouchEvent(event);
}

void EngineOnTouchesCancelled(const PlatformTouchEvent& event)
{
    ProcessTouchEvent(event);
}

void EngineSetTouchViewMode(const PlatformView* view, int mode)
{
    RegisterTouchView(view, mode);
}

void EngineRemoveTouchView(const PlatformView* view)
{
    UnregisterTouchView(view);
}

void RegisterTouchView(const PlatformView* view, int mode)
{
    // Removing the view first keeps it in at most one set. A mode other than 0 or 1 therefore just
    // returns it to normal treatment.
    UnregisterTouchView(view);
    if (mode == 0)
        g_Touches.ignored.Insert(view);
    else if (mode == 1)
        g_Touches.redirected.Insert(view);
}

void UnregisterTouchView(const PlatformView* view)
{
    g_Touches.ignored.Remove(view);
    g_Touches.redirected.Remove(view);
}

void InitTouchInput()
{
    // Starting at 1 puts the cleared slots, stamped 0, in an earlier frame, so a first event
    // resets them. The view sets, game view and mouse memory are not touched here.
    g_Touches.frame = 1;
    ResetSlots();
    ClearAccelerometerState();
}

void ResetTouches()
{
    // Touches vanish without an end phase; the simulated buttons they held come up at the next
    // AdvanceTouchFrame, when the live count has dropped.
    ResetSlots();
    ClearAccelerometerState();
    StopOrientationNotifications();
}

void ProcessTouchEvent(const PlatformTouchEvent& event)
{
    const uint32_t frame = g_Touches.frame;
    // Finished slots are freed here and not when the frame closes, so that their end can be read.
    // A touch ended in frame 5 keeps its slot until the first event of frame 6.
    for (TouchSlot& slot : g_Touches.slots)
        if (slot.frame < frame && slot.nativeTouch != 0 && IsFinished(slot.record.phase))
            slot.nativeTouch = 0;

    // The responders' touches first; they are told after the table is filed, so that what they
    // do (a list opening over the game) finds the game's touches in place.
    std::vector<std::pair<TouchResponder*, PlatformTouch>> told;
    for (int i = 0; i < event.changedCount; ++i)
    {
        const PlatformTouch& touch = event.changed[i];
        if (TouchResponder* responder = touch.identity != 0 ? ResponderFor(touch) : nullptr)
        {
            // The tie is erased just below for a finished touch, so the responder is remembered
            // here together with a copy of the touch.
            told.emplace_back(responder, touch);
            if (IsFinished(touch.phase))
                g_ResponderTouches.erase(std::remove_if(g_ResponderTouches.begin(), g_ResponderTouches.end(),
                                                        [&](const ResponderTouch& owned) {
                                                            return owned.identity == touch.identity;
                                                        }),
                                         g_ResponderTouches.end());
            continue;
        }
        ApplyTouch(touch, frame);
    }

    // Runs after the changes are filed, so touches this event ended are finished already and do
    // not count as stale.
    for (TouchSlot& slot : g_Touches.slots)
    {
        if (slot.nativeTouch == 0 || IsFinished(slot.record.phase) || HasPendingEnd(slot))
            continue;
        if (Contains(event, slot.nativeTouch))
            continue;
        // The frame stamp is left alone, so a slot last updated in an earlier frame drops out of
        // the reports when the open frame closes, and a later frame's event frees it.
        slot.record.phase = kTouchCancelled;
        LogEngineMessage("Stale touch detected!", 0, "", kStaleTouchLine, kLogModeError, 0, 0);
    }

    // Walks the local list, so a responder may add or remove responders while it is being told.
    // Moves and cancellations are not passed on.
    for (const auto& [responder, touch] : told)
    {
        // A responder removed by an earlier one's answer hears nothing more.
        if (std::find(g_Responders.begin(), g_Responders.end(), responder) == g_Responders.end())
            continue;
        if (touch.phase == kTouchBegan)
            responder->TouchBegan(touch);
        else if (touch.phase == kTouchEnded)
            responder->TouchEnded(touch);
    }
}

void AddTouchResponder(TouchResponder* responder)
{
    // Null and repeated registrations are ignored, so one removal is always enough.
    if (responder && std::find(g_Responders.begin(), g_Responders.end(), responder) == g_Responders.end())
        g_Responders.push_back(responder);
}

void RemoveTouchResponder(TouchResponder* responder)
{
    g_Responders.erase(std::remove(g_Responders.begin(), g_Responders.end(), responder), g_Responders.end());
    // The touches' ties go as well; otherwise ResponderFor could still return the removed pointer
    // for a finger that is down.
    g_ResponderTouches.erase(std::remove_if(g_ResponderTouches.begin(), g_ResponderTouches.end(),
                                            [&](const ResponderTouch& owned) { return owned.responder == responder; }),
                             g_ResponderTouches.end());
}

void AdvanceTouchFrame()
{
    const uint32_t frame = g_Touches.frame;
    for (TouchSlot& slot : g_Touches.slots)
    {
        // Waiting ends go first. The stationary pass would otherwise stamp these slots with the
        // current frame and this test would skip them, putting the end off again each frame.
        if (slot.frame >= frame || slot.nativeTouch == 0 || IsFinished(slot.record.phase) || !HasPendingEnd(slot))
            continue;
        slot.record.phase = slot.pendingEndPhase;
        slot.pendingEndPhase = 0;
        slot.record.positionDeltaX = 0.0f;
        slot.record.positionDeltaY = 0.0f;
        slot.frame = frame;
    }
    for (TouchSlot& slot : g_Touches.slots)
    {
        if (slot.frame >= frame || slot.nativeTouch == 0 || IsFinished(slot.record.phase))
            continue;
        // Reached only by touches without an event this frame. The time delta and tap count of the
        // last event stay.
        slot.record.phase = kTouchStationary;
        slot.record.positionDeltaX = 0.0f;
        slot.record.positionDeltaY = 0.0f;
        slot.frame = frame;
    }
    // This step makes the closed frame readable, since readers look for slots stamped one below
    // the counter. The mouse simulation reads through them and so has to follow it.
    g_Touches.frame = frame + 1;
    SimulateMouseWithTouches();
    PumpGameControllers();
}

void SimulateMouseWithTouches()
{
    InputManager* input = GetInputManager();
    const uint32_t live = GetLiveTouchCount();
    bool down[3];
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Buttons follow the number of live touches, not particular fingers: two touches hold
        // buttons 0 and 1, and lifting either one releases button 1.
        down[i] = i < live;
        // Turning the simulation off stops only the key states; the mouse position and the GUI
        // events below are still produced.
        if (!input || !input->GetSimulateMouseWithTouches())
            continue;
        if (i < live)
            input->SetKeyState(kMouseButtonKeyCode + (int)i, true);
        else if (i < g_Touches.previousLiveCount)
            input->SetKeyState(kMouseButtonKeyCode + (int)i, false);
    }
    g_Touches.previousLiveCount = live;

    // Active touches include those that ended in the closed frame, unlike live ones, so the
    // pointer is still at the lifted finger when its button comes up.
    const uint32_t active = GetActiveTouchCount();
    float sumX = 0.0f, sumY = 0.0f;
    TouchRecord record;
    for (uint32_t i = 0; i < active && GetTouch(i, record); ++i)
    {
        sumX += record.positionX;
        sumY += record.positionY;
    }
    if (active > 0 && input)
    {
        // Touches at pixels (20, 940) and (60, 860) put the mouse at (40, 900).
        const float meanX = sumX / (float)active;
        const float meanY = sumY / (float)active;
        input->SetMousePosition(meanX, meanY);
        input->SetMouseDelta(meanX - g_Touches.lastMeanX, meanY - g_Touches.lastMeanY, 0.0f);
        g_Touches.lastMeanX = meanX;
        g_Touches.lastMeanY = meanY;
    }
    // Only the first two buttons produce GUI events; the third has just its key state.
    QueueMouseEvents(down[0], down[1]);
}

uint32_t GetActiveTouchCount()
{
    uint32_t count = 0;
    for (const TouchSlot& slot : g_Touches.slots)
        count += slot.nativeTouch != 0 && slot.frame + 1 == g_Touches.frame;
    return count;
}

bool GetTouch(unsigned index, TouchRecord& record)
{
    unsigned seen = 0;
    for (const TouchSlot& slot : g_Touches.slots)
    {
        if (slot.nativeTouch == 0 || slot.frame + 1 != g_Touches.frame)
            continue;
        // The index counts reported touches, not slots: with slot 0 empty, index 0 gives slot 1.
        // When the index is too high, the record is left unchanged.
        if (seen++ == index)
        {
            record = slot.record;
            return true;
        }
    }
    return false;
}

uint32_t GetLiveTouchCount()
{
    // The frame stamp is not consulted, so a touch begun in the open frame counts already, and one
    // whose end is waiting still counts.
    uint32_t count = 0;
    for (const TouchSlot& slot : g_Touches.slots)
        count += slot.nativeTouch != 0 && !IsFinished(slot.record.phase);
    return count;
}

uint32_t GetTouchInputFrame()
{
    return g_Touches.frame;
}

void ViewPointToScreen(float x, float y, const PlatformView& view, float& screenX, float& screenY)
{
    // A view without an area has no points to scale: everything in it sits at the screen's origin.
    if (!(view.width > 0.0f) || !(view.height > 0.0f))
    {
        // The negated comparisons bring a NaN size here too, along with zero and negative ones.
        screenX = 0.0f;
        screenY = 0.0f;
        return;
    }
    screenX = x / view.width * ScreenWidth();
    // View y runs down and screen y runs up: point (80, 120) in a 320 x 480 view on a 640 x 960
    // screen is pixel (160, 720), from 0.75 * 960.
    screenY = (1.0f - y / view.height) * ScreenHeight();
}
